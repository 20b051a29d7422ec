// The EL provider against an EL city on the loopback service (plain TLS, no client certificate),
// the component reading the municipality table that names it: the login around each batch, the
// batch as the city reads it, the queries that give the notes their NFS-e, the cancellation, the
// checks that send nothing, the replies a broken service gives, and the provider's settings.
#include "nfse/providers/el/nfse_provider_el.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "nfse/nfse_notas_fiscais.h"
#include "nfse/providers/el/cidade_el_test_support.h"
#include "nfse/providers/el/nfse_el_test_support.h"
#include "tests/support/relogio_brasilia.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace el_provedor {

using Mensagens = std::vector<std::pair<std::string, std::string>>;
using Cidade = CidadeELDeTeste;

class ELNaPrefeitura : public ::testing::Test {
 protected:
  // The component of a shop of Porto Velho served by EL, in homologation, on the table ATabela
  // (the city's by default), with the taxpayer's password.
  void Preparar(const TabelaMunicipal& ATabela) {
    PrepararComponenteMunicipal(nfse, pasta.path(), GravarTabelaMunicipal(pasta.path() / "municipios.ini", ATabela),
                                std::stoi(Cidade::kCodigoMunicipio), "123456", dfe::TOrvoTipoAmbiente::taHomologacao);
    nfse.Configuracoes().Geral().Emitente.WSSenha = Cidade::kSenha;
    nfse.Configuracoes().Geral().ConsultaLoteAposEnvio = false;
    nfse.Configuracoes().WebServices().Salvar = true;
  }
  void Preparar() { Preparar(cidade.Tabela()); }
  void Emitir(const std::vector<std::string>& rps, const std::string& lote = "42") {
    nfse.NotasFiscais().Clear();
    for (const std::string& r : rps) PreencherNotaEL(nfse.NotasFiscais().New()->NFSe(), r);
    nfse.Emitir(lote, TmodoEnvio::meAutomatico, false);
  }
  const TNFSeEmiteResponse& Emissao() { return nfse.WebService().Emite(); }
  TOrvoNFSeProviderEL& Provedor() { return dynamic_cast<TOrvoNFSeProviderEL&>(*nfse.Provider()); }
  // The paths of the requests the city received, in order.
  std::vector<std::string> Caminhos() {
    std::vector<std::string> r;
    for (const RecordedRequest& p : cidade.Prefeitura().Servico.Requests()) r.push_back(p.Path());
    return r;
  }
  // The texts of every file saved under the folder.
  std::vector<std::pair<std::string, std::string>> Arquivos() {
    std::vector<std::pair<std::string, std::string>> r;
    for (const auto& e : std::filesystem::recursive_directory_iterator(pasta.path()))
      if (e.is_regular_file()) r.emplace_back(e.path().filename().string(), orvo::testing::ReadFileBytes(e.path()));
    return r;
  }

  orvo::testing::TempDir pasta;
  Cidade cidade;
  TOrvoNFSeX nfse;
};

TEST_F(ELNaPrefeitura, TheProvidersSettings) {
  Preparar();
  TOrvoNFSeProviderEL& p = Provedor();
  const TConfigGeral& g = p.ConfigGeral();
  EXPECT_FALSE(g.UseCertificateHTTP);
  EXPECT_EQ(g.ModoEnvio, TmodoEnvio::meLoteAssincrono);
  EXPECT_EQ(g.NumMaxRpsEnviar, 5);
  EXPECT_TRUE(g.DetalharServico);
  EXPECT_EQ(g.Layout, TLayout::loProprio);
  EXPECT_FALSE(g.Autenticacao.RequerCertificado);
  EXPECT_TRUE(g.Autenticacao.RequerLogin);
  const auto& s = g.ServicosDisponibilizados;
  EXPECT_TRUE(s.EnviarLoteAssincrono && s.ConsultarSituacao && s.ConsultarLote && s.ConsultarRps &&
              s.ConsultarNfse && s.CancelarNfse);
  EXPECT_FALSE(s.EnviarLoteSincrono);
  EXPECT_TRUE(g.Particularidades.PermiteTagOutrasInformacoes);
  EXPECT_TRUE(g.Particularidades.PermiteMaisDeUmServico);
  EXPECT_FALSE(p.ConfigSchemas().Validar);
  EXPECT_EQ(p.ConfigSchemas().Recepcionar, "el-nfse.xsd");
  EXPECT_EQ(p.ConfigMsgDados().LoteRps.xmlns, kNameSpaceLeiauteEL);
  EXPECT_EQ(p.DefaultNameSpaceURI, kNameSpaceLeiauteEL);
  EXPECT_FALSE(p.ConfigAssinar().Rps);
  EXPECT_FALSE(p.ConfigAssinar().LoteRps);
}

// Login, batch, logout, in this order: the batch carries the hash of the login and the batch
// document in CDATA; the logout names the hash. A second emission logs in again with a new hash.
TEST_F(ELNaPrefeitura, EachBatchGoesBetweenItsLoginAndItsLogout) {
  Preparar();
  Emitir({"9876"});
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(ErrosDaResposta(Emissao()), Mensagens{});
  EXPECT_TRUE(Emissao().Sucesso);
  EXPECT_EQ(Emissao().Protocolo, "PROT1");
  EXPECT_EQ(Emissao().NumeroLote, "42");
  // Received by the city's clock: Brasília time now.
  const std::tm agora = orvo::testing::HoraDeBrasilia();
  EXPECT_NEAR(Emissao().Data,
              rtl::EncodeDate(agora.tm_year + 1900, agora.tm_mon + 1, agora.tm_mday) +
                  rtl::EncodeTime(agora.tm_hour, agora.tm_min, agora.tm_sec, 0),
              120.0 / 86400);
  EXPECT_EQ(Caminhos(), (std::vector<std::string>{Cidade::Caminho("AbrirSessao"), Cidade::Caminho("Recepcionar"),
                                                  Cidade::Caminho("FecharSessao")}));
  const std::vector<std::string> hashes = cidade.Rotas().Hashes();
  ASSERT_EQ(hashes.size(), 1u);
  EXPECT_EQ(Provedor().Hash(), hashes[0]);

  // The password travels escaped (the city compares it decoded), the CNPJ as digits.
  const std::string login = cidade.Recebidas("AbrirSessao").at(0);
  EXPECT_NE(login.find(std::string("<el:autenticarContribuinte xmlns:el=\"") + kNameSpaceServicoEL +
                       "\"><identificacaoPrestador>11222333000181</identificacaoPrestador>"
                       "<senha>s3nha&amp;&lt;teste&gt;</senha></el:autenticarContribuinte>"),
            std::string::npos)
      << login;

  const std::string lote = cidade.Recebidas("Recepcionar").at(0);
  EXPECT_NE(lote.find("<identificacaoPrestador>11222333000181</identificacaoPrestador><hashIdentificador>" +
                      hashes[0] + "</hashIdentificador><arquivo><![CDATA[<LoteRps xmlns=\""),
            std::string::npos)
      << lote;
  ASSERT_EQ(cidade.Lotes().size(), 1u);
  const std::string doc = cidade.Lotes()[0];
  EXPECT_EQ(TextosDe(doc, "Id").front(), "0000000000042");
  EXPECT_EQ(TextosDe(doc, "QuantidadeRps"), std::vector<std::string>{"1"});
  EXPECT_NE(doc.find("<ListaRps><Rps><Id>00000000009876B</Id>"), std::string::npos) << doc;
  EXPECT_NE(cidade.Recebidas("FecharSessao").at(0).find("<hashIdentificador>" + hashes[0] + "</hashIdentificador>"),
            std::string::npos);

  Emitir({"9877"});
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(ErrosDaResposta(Emissao()), Mensagens{});
  ASSERT_EQ(cidade.Rotas().Hashes().size(), 2u);
  const std::string novo = cidade.Rotas().Hashes()[1];
  EXPECT_NE(novo, hashes[0]);
  EXPECT_NE(cidade.Recebidas("Recepcionar").at(1).find("<hashIdentificador>" + novo + "</hashIdentificador>"),
            std::string::npos);
}

// A batch number longer than the layout's eleven digits is refused by the city's schema (its SOAP
// fault, with its code), and nothing is issued.
TEST_F(ELNaPrefeitura, TheCityRefusesABatchNumberLongerThanItsLayout) {
  Preparar();
  Emitir({"9876"}, "20261214000001");
  ASSERT_EQ(Emissao().Erros.Count(), 1);
  EXPECT_EQ(Emissao().Erros.Items(0)->Codigo, "soap:Client");
  EXPECT_TRUE(cidade.Lotes().empty());
  ASSERT_EQ(cidade.Findings().size(), 1u);
  EXPECT_NE(cidade.Findings()[0].find("NumeroLote"), std::string::npos) << cidade.Findings()[0];
}

// A wrong password: the login's empty "return" is "X215", and neither batch nor logout goes out.
// A failed login after a successful one never sends the earlier hash.
TEST_F(ELNaPrefeitura, AFailedLoginSendsNoBatch) {
  Preparar();
  Emitir({"9876"});
  ASSERT_EQ(ErrosDaResposta(Emissao()), Mensagens{});
  nfse.Configuracoes().Geral().Emitente.WSSenha = "outra";
  Emitir({"9877"});
  EXPECT_EQ(ErrosDaResposta(Emissao()), (Mensagens{{"X215", "Identificacao do Prestador ou Senha inválida."}}));
  EXPECT_FALSE(Emissao().Sucesso);
  EXPECT_EQ(Provedor().Hash(), "");
  EXPECT_EQ(cidade.Recebidas("Recepcionar").size(), 1u);
  EXPECT_EQ(cidade.Recebidas("FecharSessao").size(), 1u);
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
}

// Missing values stop the login before anything is sent, and no batch follows.
TEST_F(ELNaPrefeitura, MissingValuesSendNothing) {
  struct Caso {
    const char* nome;
    std::function<void(TOrvoNFSeX&)> ajustar;
    std::string lote;
    Mensagens erros;
  };
  const Caso casos[] = {
      {"no batch number", [](TOrvoNFSeX&) {}, "", {{"X111", "Número do Lote não informado."}}},
      {"no CNPJ", [](TOrvoNFSeX& n) { n.Configuracoes().Geral().Emitente.CNPJ = ""; }, "42",
       {{"X130", "Emitente.CNPJ não informado."}}},
      {"no password", [](TOrvoNFSeX& n) { n.Configuracoes().Geral().Emitente.WSSenha = ""; }, "42",
       {{"X120", "Emitente.WSSenha não informada."}}},
  };
  for (const Caso& c : casos) {
    Preparar();
    c.ajustar(nfse);
    Emitir({"9876"}, c.lote);
    EXPECT_EQ(ErrosDaResposta(Emissao()), c.erros) << c.nome;
    EXPECT_FALSE(Emissao().Sucesso) << c.nome;
  }
  EXPECT_TRUE(cidade.Prefeitura().NadaRecebido());
}

// An RPS already issued: the city refuses the batch with its message, split into code, text and
// correction; the login is still ended.
TEST_F(ELNaPrefeitura, AnRpsIssuedTwiceIsRefused) {
  Preparar();
  Emitir({"9876"});
  ASSERT_EQ(ErrosDaResposta(Emissao()), Mensagens{});
  Emitir({"9876"});
  EXPECT_EQ(ErrosDaResposta(Emissao()), (Mensagens{{"E10", "RPS 9876 ja informado na NFS-e 1001"}}));
  EXPECT_EQ(Emissao().Erros.Items(0)->Correcao, "Informe outro numero de RPS");
  EXPECT_FALSE(Emissao().Sucesso);
  EXPECT_EQ(Emissao().Protocolo, "");
  EXPECT_EQ(cidade.Recebidas("FecharSessao").size(), 2u);
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
}

// The saved copies of the login (message and envelope) show the password masked; no file holds it.
TEST_F(ELNaPrefeitura, SavedRequestsMaskThePassword) {
  Preparar();
  Emitir({"9876"});
  ASSERT_EQ(ErrosDaResposta(Emissao()), Mensagens{});
  int mascarados = 0;
  for (const auto& [nome, texto] : Arquivos()) {
    EXPECT_EQ(texto.find("s3nha"), std::string::npos) << nome;
    if (texto.find(std::string("<senha>") + kSenhaMascaradaEL + "</senha>") != std::string::npos) ++mascarados;
  }
  EXPECT_EQ(mascarados, 2);
}

// The batch query of a batch of two: every item gives its note the assembled NFS-e, a summary
// and a saved file.
TEST_F(ELNaPrefeitura, TheBatchQueryGivesEveryNoteItsNfse) {
  Preparar();
  Emitir({"9876", "9877"});
  ASSERT_EQ(ErrosDaResposta(Emissao()), Mensagens{});
  nfse.ConsultarLoteRps("PROT1");
  const TNFSeConsultaLoteRpsResponse& r = nfse.WebService().ConsultaLoteRps();
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(ErrosDaResposta(r), Mensagens{});
  ASSERT_EQ(r.Resumos.Count(), 2);
  EXPECT_EQ(r.Resumos.Items(0)->NumeroNota, "1001");
  EXPECT_EQ(r.Resumos.Items(1)->NumeroRps, "9877");
  EXPECT_EQ(r.Resumos.Items(1)->idNota, "IDN1002");
  for (int i = 0; i < 2; ++i) {
    const std::string xml = nfse.NotasFiscais().Items(i)->XmlNfse();
    EXPECT_NE(xml.find("<Numero>" + std::to_string(1001 + i) + "</Numero><NumeroRps>" + std::to_string(9876 + i) +
                       "</NumeroRps><Serie>NFS-e</Serie><Tipo>1</Tipo>"),
              std::string::npos)
        << xml;
  }
  int salvas = 0;
  for (const auto& [nome, texto] : Arquivos())
    if (nome.size() > 9 && nome.substr(nome.size() - 9) == "-nfse.xml") ++salvas;
  EXPECT_EQ(salvas, 2);
}

// The batch query of an unknown protocol with notes in the list: the city's message and "X203".
TEST_F(ELNaPrefeitura, ABatchQueryWithoutNotesIsX203) {
  Preparar();
  nfse.NotasFiscais().Clear();
  PreencherNotaEL(nfse.NotasFiscais().New()->NFSe(), "9876");
  nfse.ConsultarLoteRps("PROT9");
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().ConsultaLoteRps()),
            (Mensagens{{"E20", "Protocolo nao encontrado"}, {"X203", "Não foi retornado nenhuma NFSe."}}));
}

// The query by RPS: the note of that RPS gets the assembled NFS-e, which reads back to the reply's
// number and situation; the batch status is described from EL's table.
TEST_F(ELNaPrefeitura, TheQueryByRpsGivesTheNoteItsNfse) {
  Preparar();
  Emitir({"9875", "9876"});
  ASSERT_EQ(ErrosDaResposta(Emissao()), Mensagens{});
  nfse.ConsultarSituacao("PROT1");
  EXPECT_EQ(nfse.WebService().ConsultaSituacao().Situacao, "4");
  EXPECT_EQ(nfse.WebService().ConsultaSituacao().DescSituacao, "Lote Processado com Sucesso");

  nfse.ConsultarNFSePorRps("9876", "B", "1");
  const TNFSeConsultaNFSeporRpsResponse& r = nfse.WebService().ConsultaNFSeporRps();
  EXPECT_EQ(ErrosDaResposta(r), Mensagens{});
  EXPECT_EQ(r.NumeroNota, "1002");
  EXPECT_EQ(r.idNota, "IDN1002");
  EXPECT_EQ(nfse.NotasFiscais().Items(0)->XmlNfse(), "");
  const std::string xml = nfse.NotasFiscais().Items(1)->XmlNfse();
  TNFSe lida;
  TtpXML tipo{};
  std::string tratado;
  nfse.Provider()->LerXML(xml, lida, tipo, tratado);
  EXPECT_EQ(lida.tpXML, TtpXML::txmlNFSe);
  EXPECT_EQ(lida.Numero, "1002");
  EXPECT_EQ(lida.CodigoVerificacao, "IDN1002");
  EXPECT_EQ(lida.IdentificacaoRps.Numero, "9876");
  EXPECT_EQ(lida.SituacaoNfse, TStatusNFSe::snNormal);
  EXPECT_EQ(lida.Tomador.RazaoSocial, "Cliente Exemplo Ltda");
  EXPECT_EQ(lida.Servico.ItemServico.Count(), 2);
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
}

// The query by number goes to the NFS-e query; a note is cancelled once.
TEST_F(ELNaPrefeitura, QueryByNumberAndCancellation) {
  Preparar();
  Emitir({"9876"});
  ASSERT_EQ(ErrosDaResposta(Emissao()), Mensagens{});
  nfse.ConsultarNFSePorNumero("1001");
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().ConsultaNFSe()), Mensagens{});
  EXPECT_EQ(nfse.WebService().ConsultaNFSe().NumeroNota, "1001");
  EXPECT_EQ(nfse.WebService().ConsultaNFSe().NumeroRps, "9876");
  EXPECT_EQ(cidade.Recebidas("ConsultarNFSe").size(), 1u);

  TInfCancelamento inf;
  inf.NumeroNFSe = "1001";
  inf.MotCancelamento = "Erro";
  nfse.CancelarNFSe(inf);
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().CancelaNFSe()), Mensagens{});
  EXPECT_EQ(nfse.WebService().CancelaNFSe().Situacao, "C");
  nfse.CancelarNFSe(inf);
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().CancelaNFSe()), (Mensagens{{"E30", "NFS-e ja cancelada"}}));
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
}

// Queries without their key send nothing.
TEST_F(ELNaPrefeitura, QueriesWithoutTheirKeySendNothing) {
  Preparar();
  nfse.ConsultarSituacao("");
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().ConsultaSituacao()),
            (Mensagens{{"X101", "Número do Protocolo não informado."}}));
  nfse.ConsultarLoteRps("");
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().ConsultaLoteRps()),
            (Mensagens{{"X101", "Número do Protocolo não informado."}}));
  nfse.ConsultarNFSePorRps("", "B", "1");
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().ConsultaNFSeporRps()),
            (Mensagens{{"X102", "Número do RPS/DPS não informado."}}));
  TInfCancelamento inf;
  nfse.CancelarNFSe(inf);
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().CancelaNFSe()), (Mensagens{{"X108", "Número da NFSe não informado."}}));
  EXPECT_TRUE(cidade.Prefeitura().NadaRecebido());
}

// Hand-written replies of a broken or plain service to the batch status: its messages split at
// " - ", an empty reply, a reply that is no XML.
// A cancellation reply without a refusal confirms only the note asked for in the situation "C".
TEST_F(ELNaPrefeitura, OnlyTheNoteAskedForCancelledConfirmsTheCancellation) {
  PrefeituraDeTeste cru;
  TabelaMunicipal t = cidade.Tabela();
  t.homologacao["CancelarNFSe"] = cru.UrlSemCertificado("/cru");
  Preparar(t);
  const auto envelope = [](const std::string& conteudo) {
    return orvo::testing::RespostaCrua(
        "text/xml; charset=utf-8",
        "<?xml version=\"1.0\"?><S:Envelope xmlns:S=\"http://schemas.xmlsoap.org/soap/envelope/\"><S:Body>"
        "<ns2:CancelarNfseEnvioResponse xmlns:ns2=\"urn:el\">" +
            conteudo + "</ns2:CancelarNfseEnvioResponse></S:Body></S:Envelope>");
  };
  const auto nota = [](const std::string& numero, const std::string& situacao) {
    return "<return><nfeRpsNotaFiscal><numero>" + numero + "</numero><situacao>" + situacao +
           "</situacao></nfeRpsNotaFiscal></return>";
  };
  const Mensagens naoConfirmada{{"X204", "Confirmação do Cancelamento não encontrada. A resposta não traz a NFS-e "
                                         "1001 com a situação cancelada (situacao \"C\")."}};
  const struct {
    const char* nome;
    orvo::testing::CannedResponse resposta;
    Mensagens erros;
  } casos[] = {
      {"the note asked for, cancelled", envelope(nota("1001", "C")), {}},
      {"an answer holding nothing", envelope("<return></return>"), naoConfirmada},
      {"another note, cancelled", envelope(nota("1002", "C")), naoConfirmada},
      {"the note asked for, still in force", envelope(nota("1001", "A")), naoConfirmada},
  };
  for (const auto& c : casos) {
    cru.ResponderCru("/cru", c.resposta);
    TInfCancelamento inf;
    inf.NumeroNFSe = "1001";
    inf.MotCancelamento = "Erro";
    nfse.CancelarNFSe(inf);
    const TNFSeCancelaNFSeResponse& r = nfse.WebService().CancelaNFSe();
    EXPECT_EQ(ErrosDaResposta(r), c.erros) << c.nome;
    EXPECT_EQ(r.Sucesso, c.erros.empty()) << c.nome;
  }
}

TEST_F(ELNaPrefeitura, RepliesOfTheService) {
  PrefeituraDeTeste cru;
  TabelaMunicipal t = cidade.Tabela();
  t.homologacao["ConsultarSituacao"] = cru.UrlSemCertificado("/cru");
  Preparar(t);
  const auto envelope = [](const std::string& conteudo) {
    return orvo::testing::RespostaCrua(
        "text/xml; charset=utf-8",
        "<?xml version=\"1.0\"?><S:Envelope xmlns:S=\"http://schemas.xmlsoap.org/soap/envelope/\"><S:Body>"
        "<ns2:ConsultarSituacaoLoteRpsResponse xmlns:ns2=\"urn:el\">" +
            conteudo + "</ns2:ConsultarSituacaoLoteRpsResponse></S:Body></S:Envelope>");
  };
  struct Caso {
    const char* nome;
    orvo::testing::CannedResponse resposta;
    std::vector<std::array<std::string, 3>> erros;
  };
  const Caso casos[] = {
      {"three parts", envelope("<return><mensagens>E1 - texto - corrigir</mensagens></return>"),
       {{"E1", "texto", "corrigir"}}},
      {"two parts", envelope("<return><mensagens>E2 - texto</mensagens></return>"), {{"E2", "texto", ""}}},
      {"no separator", envelope("<return><mensagens>texto</mensagens></return>"), {{"", "texto", ""}}},
      {"nested message", envelope("<return><mensagens><mensagens>E4 - dentro</mensagens></mensagens></return>"),
       {{"E4", "dentro", ""}}},
      {"a situation", envelope("<return><numeroLote>42</numeroLote><situacaoLoteRps>2</situacaoLoteRps></return>"),
       {}},
  };
  for (const Caso& c : casos) {
    cru.ResponderCru("/cru", c.resposta);
    nfse.ConsultarSituacao("PROT1");
    const TNFSeConsultaSituacaoResponse& r = nfse.WebService().ConsultaSituacao();
    std::vector<std::array<std::string, 3>> erros;
    for (const TNFSeEventoCollectionItem* e : r.Erros) erros.push_back({e->Codigo, e->Descricao, e->Correcao});
    EXPECT_EQ(erros, c.erros) << c.nome;
    EXPECT_EQ(r.Sucesso, c.erros.empty()) << c.nome;
  }
  EXPECT_EQ(nfse.WebService().ConsultaSituacao().DescSituacao, "Lote Processado com Erro");
  // A code outside EL's table is described by nothing.
  cru.ResponderCru("/cru", envelope("<return><situacaoLoteRps>9</situacaoLoteRps></return>"));
  nfse.ConsultarSituacao("PROT1");
  EXPECT_EQ(nfse.WebService().ConsultaSituacao().Situacao, "9");
  EXPECT_EQ(nfse.WebService().ConsultaSituacao().DescSituacao, "");
  // An empty reply is one "X201" for every reader; an empty HTTP body never gets that far (the
  // transport refuses it as a connection error).
  TOrvoNFSeProviderEL& p = Provedor();
  TNFSeEmiteResponse emissao;
  p.LerRespostaEmissao(emissao);
  TNFSeConsultaSituacaoResponse situacao;
  p.LerRespostaConsultaSituacao(situacao);
  TNFSeConsultaLoteRpsResponse lote;
  p.LerRespostaConsultaLoteRps(lote);
  TNFSeConsultaNFSeporRpsResponse porRps;
  p.LerRespostaConsultaNFSePorRps(porRps);
  TNFSeConsultaNFSeResponse porNumero;
  p.LerRespostaConsultaNFSePorNumero(porNumero);
  TNFSeCancelaNFSeResponse cancelamento;
  p.LerRespostaCancelaNFSe(cancelamento);
  for (const TNFSeWebserviceResponse* v : std::initializer_list<const TNFSeWebserviceResponse*>{
           &emissao, &situacao, &lote, &porRps, &porNumero, &cancelamento})
    EXPECT_EQ(ErrosDaResposta(*v), (Mensagens{{"X201", "WebService retornou um XML vazio."}}));
  cru.ResponderCru("/cru", orvo::testing::RespostaCrua("text/xml; charset=utf-8", ""));
  nfse.ConsultarSituacao("PROT1");
  ASSERT_EQ(nfse.WebService().ConsultaSituacao().Erros.Count(), 1);
  // An empty body is told as such, not as a connection failure.
  EXPECT_EQ(nfse.WebService().ConsultaSituacao().Erros.Items(0)->Codigo, "X201");


  cru.ResponderCru("/cru", orvo::testing::RespostaCrua("text/xml; charset=utf-8", "<return><a></return>"));
  nfse.ConsultarSituacao("PROT1");
  const TNFSeConsultaSituacaoResponse& r = nfse.WebService().ConsultaSituacao();
  ASSERT_EQ(r.Erros.Count(), 1);
  EXPECT_EQ(r.Erros.Items(0)->Codigo, "X999");
  EXPECT_EQ(r.Erros.Items(0)->Descricao.rfind("Resposta do serviço ilegível: ", 0), 0u) << r.Erros.Items(0)->Descricao;
  EXPECT_GT(r.Erros.Items(0)->Descricao.size(), std::string("Resposta do serviço ilegível: ").size());
}

// A login reply that cannot be read stops the emission with "X999", nothing else sent.
TEST_F(ELNaPrefeitura, ALoginReplyThatCannotBeReadIsX999) {
  PrefeituraDeTeste cru;
  TabelaMunicipal t = cidade.Tabela();
  t.homologacao["AbrirSessao"] = cru.UrlSemCertificado("/login");
  Preparar(t);
  cru.ResponderCru("/login", orvo::testing::RespostaCrua("text/xml; charset=utf-8", "<return>H7"));
  Emitir({"9876"});
  ASSERT_EQ(Emissao().Erros.Count(), 1);
  EXPECT_EQ(Emissao().Erros.Items(0)->Codigo, "X999");
  // The reply came: it is unreadable, not a connection that failed.
  EXPECT_EQ(Emissao().Erros.Items(0)->Descricao.rfind("Resposta do serviço ilegível: ", 0), 0u)
      << Emissao().Erros.Items(0)->Descricao;
  EXPECT_FALSE(Emissao().Sucesso);
  // A login answered with an empty envelope Body: "X215", the reply holding no hash.
  cru.ResponderCru("/login", orvo::testing::RespostaCrua(
                                 "text/xml; charset=utf-8",
                                 "<S:Envelope xmlns:S=\"http://schemas.xmlsoap.org/soap/envelope/\"><S:Body>"
                                 "<ns2:autenticarContribuinteResponse xmlns:ns2=\"urn:el\"/></S:Body></S:Envelope>"));
  Emitir({"9876"});
  EXPECT_EQ(ErrosDaResposta(Emissao()), (Mensagens{{"X215", "Identificacao do Prestador ou Senha inválida."}}));
  EXPECT_TRUE(cidade.Prefeitura().NadaRecebido());
}

// Without the homologation address the login is one connection error, and nothing is sent.
TEST_F(ELNaPrefeitura, WithoutTheAddressNothingIsSent) {
  Preparar(cidade.Tabela(false));
  Emitir({"9876"});
  EXPECT_EQ(ErrosDaResposta(Emissao()),
            (Mensagens{{"X999", "Erro de Conexão: Não informado a URL de Homologação, favor entrar em contato com "
                                "a Prefeitura ou Provedor."}}));
  EXPECT_FALSE(Emissao().Sucesso);
  EXPECT_TRUE(cidade.Prefeitura().NadaRecebido());
}

// The assembled NFS-e: the RPS's parts around the reply's id, number and RPS number.
TEST(MontarXmlNfseEL, TheRpsPartsAroundTheReply) {
  const std::string rps =
      "<Rps><Id>00000000009876B</Id><LocalPrestacao>2</LocalPrestacao><IssRetido>1</IssRetido>"
      "<DataEmissao>2026-12-14T10:30:05</DataEmissao><IdentificacaoRps><Numero>9876</Numero><Serie>B</Serie>"
      "<Tipo>1</Tipo></IdentificacaoRps><DadosPrestador><RazaoSocial>P</RazaoSocial></DadosPrestador>"
      "<DadosTomador><RazaoSocial>T</RazaoSocial></DadosTomador><Servicos><Servico><Descricao>S</Descricao>"
      "</Servico></Servicos><Valores><ValorServicos>1.0000</ValorServicos></Valores><Status>1</Status></Rps>";
  const std::string resposta =
      "<nfeRpsNotaFiscal><idNota>IDN1</idNota><numero>1</numero><rpsNumero>9876</rpsNumero></nfeRpsNotaFiscal>";
  EXPECT_EQ(TOrvoNFSeProviderEL::MontarXmlNfse(rps, resposta),
            std::string("<notasFiscais xmlns=\"") + kNameSpaceLeiauteEL +
                "\"><Nfse><Id>IDN1</Id><LocalPrestacao>2</LocalPrestacao><IssRetido>1</IssRetido>"
                "<DataEmissao>2026-12-14T10:30:05</DataEmissao><IdentificacaoNfse><Numero>1</Numero>"
                "<NumeroRps>9876</NumeroRps><Serie>NFS-e</Serie><Tipo>1</Tipo></IdentificacaoNfse>"
                "<DadosPrestador><RazaoSocial>P</RazaoSocial></DadosPrestador><DadosTomador><RazaoSocial>T"
                "</RazaoSocial></DadosTomador><Servicos><Servico><Descricao>S</Descricao></Servico></Servicos>"
                "<Valores><ValorServicos>1.0000</ValorServicos></Valores><Status>1</Status></Nfse></notasFiscais>");
}

// The RPS's further information goes into the assembled NFS-e (before its status, as in the RPS),
// so the note saved and read back keeps what went to the city.
TEST(MontarXmlNfseEL, KeepsTheRpsObservation) {
  const std::string rps =
      "<Rps><Id>00000000009876B</Id><IdentificacaoRps><Numero>9876</Numero><Serie>B</Serie><Tipo>1</Tipo>"
      "</IdentificacaoRps><DadosTomador><RazaoSocial>T</RazaoSocial></DadosTomador><Valores><ValorServicos>1.0000"
      "</ValorServicos></Valores><Observacao>Obs: A &amp; B &lt;C&gt;;fim</Observacao><Status>1</Status></Rps>";
  const std::string resposta =
      "<nfeRpsNotaFiscal><idNota>IDN1</idNota><numero>1</numero><rpsNumero>9876</rpsNumero></nfeRpsNotaFiscal>";
  const std::string nota = TOrvoNFSeProviderEL::MontarXmlNfse(rps, resposta);
  EXPECT_NE(nota.find("</Valores><Observacao>Obs: A &amp; B &lt;C&gt;;fim</Observacao><Status>1</Status></Nfse>"),
            std::string::npos)
      << nota;
  TOrvoNFSeX nfse;
  nfse.Configuracoes().Arquivos().Salvar = false;
  nfse.SetProvedor(TnfseProvedor::proEL, TVersaoNFSe::ve100);
  ASSERT_TRUE(nfse.NotasFiscais().LoadFromString(nota));
  EXPECT_EQ(nfse.NotasFiscais().Items(0)->NFSe().OutrasInformacoes, "Obs: A & B <C>\r\nfim");
}

}  // namespace el_provedor
}  // namespace
}  // namespace orvo::nfse::teste
