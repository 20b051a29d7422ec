// The IPM provider of IPM's own layout against an IPM city on the loopback service: posts without a
// client certificate unpacked from their multipart forms (login fields of 1.00, the single
// Windows-1252 part and Basic credentials of 1.01), the DANFSE fetched by GET with the client
// certificate; the query texts, the request checks that send nothing, the message rule and the
// DANFSE replies.
#include "nfse/providers/ipm/nfse_provider_ipm.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "dfe/dfe_util.h"
#include "dfe/xml/xml_document.h"
#include "foundation/util_xmlhtml.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/nfse_provider_manager.h"
#include "nfse/providers/ipm/nfse_ipm_test_support.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace ipm {

namespace fs = std::filesystem;
using Mensagens = std::vector<std::pair<std::string, std::string>>;

constexpr const char* kChaveAutorizIpm = "chave-de-autorizacao-7";

Mensagens ListaIpm(const TNFSeEventoCollection& l) {
  Mensagens r;
  for (int i = 0; i < l.Count(); ++i) r.emplace_back(l.Items(i)->Codigo, l.Items(i)->Descricao);
  return r;
}

std::string LerArquivoIpm(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

class IpmNaPrefeitura : public ::testing::Test {
 protected:
  void SetUp() override {
    anterior = dfe::DefinirSorteioNumerico([](int64_t) { return int64_t{0x1A2B3C}; });
  }
  void TearDown() override { dfe::DefinirSorteioNumerico(anterior); }

  // The component of a shop of Arapongas (PR) served by IPM in that version, in homologation, the
  // posts on the plain TLS port and the DANFSE on the port that asks for the client certificate.
  void Preparar(const std::string& versao, const std::map<std::string, std::string>& extras = {},
                const std::string& posts = "/ipm/ws") {
    pn = std::make_unique<TOrvoNFSeX>();
    TabelaMunicipal t;
    t.provedor = "IPM";
    t.versao = versao;
    t.codigoIBGE = "4101507";
    t.nome = "Arapongas";
    t.uf = "PR";
    for (const char* op : {"GerarNFSe", "ConsultarLote", "ConsultarNFSeRps", "ConsultarNFSe", "CancelarNFSe"})
      t.homologacao[op] = cidade.UrlSemCertificado(posts);
    t.homologacao["ObterDANFSE"] = cidade.Url("/ipm");
    t.extras = extras;
    PrepararComponenteDaCidade(*pn, pasta.path(), t, dfe::TOrvoTipoAmbiente::taHomologacao);
    auto& e = pn->Configuracoes().Geral().Emitente;
    e.WSUser = " loja.ç ";
    e.WSSenha = "s3nha:ç";
    e.WSChaveAutoriz = kChaveAutorizIpm;
  }
  // The city's post route answering `resposta`, refusing a post that is not multipart.
  void Oferecer(const std::string& resposta, const std::string& caminho = "/ipm/ws", const char* parte = "f1") {
    OperacaoPropria op;
    op.caminho = caminho;
    // 1.01 names its only part after the file: the message is that part.
    op.desempacotar = *parte ? DaParteDoFormulario(parte) : [](const RecordedRequest& r, std::string& motivo) {
      const auto f = orvo::testing::DesmontarMultipart(r, motivo);
      if (!motivo.empty()) return std::string();
      if (f.partes.size() != 1) {
        motivo = "one part is due";
        return std::string();
      }
      return rtl::Cp1252ToUtf8(f.partes[0].bytes);
    };
    op.contentType = "text/xml; charset=utf-8";
    cidade.OferecerProprio(op, {[resposta](const std::string&) { return resposta; }});
  }
  RecordedRequest Ultimo() { return cidade.Servico.Requests().back(); }
  TOrvoNFSeProviderIPM& Provedor() { return dynamic_cast<TOrvoNFSeProviderIPM&>(*pn->Provider()); }

  dfe::TSorteioNumerico anterior;
  orvo::testing::TempDir pasta;
  PrefeituraDeTeste cidade;
  std::unique_ptr<TOrvoNFSeX> pn = std::make_unique<TOrvoNFSeX>();
};

TEST_F(IpmNaPrefeitura, VersionsGetTheirProviderAndOthersNone) {
  Preparar("1.00");
  EXPECT_NE(dynamic_cast<TOrvoNFSeProviderIPM*>(pn->Provider().get()), nullptr);
  EXPECT_NE(NomeClasseProvedorNFSe(TnfseProvedor::proIPM, Provedor().ConfigGeral().Versao, false),
            "TOrvoNFSeProviderIPM101");
  const TConfigGeral& g = Provedor().ConfigGeral();
  EXPECT_EQ(g.ModoEnvio, TmodoEnvio::meUnitario);
  EXPECT_TRUE(g.Autenticacao.RequerLogin);
  EXPECT_FALSE(g.Autenticacao.RequerCertificado);
  EXPECT_FALSE(Provedor().ConfigSchemas().Validar);
  EXPECT_FALSE(Provedor().ConfigAssinar().RpsGerarNFSe);
}

TEST_F(IpmNaPrefeitura, VersionOneOneGetsItsProvider) {
  Preparar("1.01");
  EXPECT_EQ(NomeClasseProvedorNFSe(TnfseProvedor::proIPM, Provedor().ConfigGeral().Versao, false),
            "TOrvoNFSeProviderIPM101");
}

TEST_F(IpmNaPrefeitura, SigningOnlyWhenTheParameterAsksForIt) {
  Preparar("1.00", {{"Params", "Assinar:AssRpsGerarNfse"}});
  EXPECT_TRUE(Provedor().ConfigAssinar().RpsGerarNFSe);
  EXPECT_FALSE(Provedor().ConfigAssinar().CancelarNFSe);
  EXPECT_TRUE(Provedor().ConfigGeral().Autenticacao.RequerCertificado);
}

// 1.00: the note posted as "f1" beside the login fields, the key in "Authorization"; the reply
// without "<nfse>" fills the response and the stored note becomes its NFS-e with six elements more.
TEST_F(IpmNaPrefeitura, EmissionOneZeroZeroPostsTheFormAndCompletesTheNote) {
  Preparar("1.00");
  Oferecer(
      "<retorno><mensagem><codigo>00001 - Sucesso</codigo></mensagem><numero_nfse>321</numero_nfse>"
      "<serie_nfse>1</serie_nfse><data_nfse>14/12/2026</data_nfse><hora_nfse>10:11:12</hora_nfse>"
      "<situacao_codigo_nfse>1</situacao_codigo_nfse><situacao_descricao_nfse>Emitida</situacao_descricao_nfse>"
      "<link_nfse>https://ipm.example/nfse?a=1&amp;b=2</link_nfse>"
      "<cod_verificador_autenticidade>ABC123</cod_verificador_autenticidade>"
      "<rps><nro_recibo_provisorio>17</nro_recibo_provisorio></rps></retorno>");
  PreencherNotaIpm(pn->NotasFiscais().New()->NFSe(), "17");
  pn->Emitir("1", TmodoEnvio::meUnitario, false);
  const TNFSeEmiteResponse& r = pn->WebService().Emite();
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(ListaIpm(r.Erros), Mensagens{});
  EXPECT_EQ(ListaIpm(r.Alertas), (Mensagens{{"00001", "Sucesso"}}));
  EXPECT_TRUE(r.Sucesso);

  const RecordedRequest p = Ultimo();
  EXPECT_EQ(p.method, "POST");
  EXPECT_EQ(p.target, "/ipm/ws?eletron=1");
  EXPECT_EQ(orvo::testing::ValorDeCabecalho(p, "Content-Type"),
            std::optional<std::string>("multipart/form-data; boundary=\"001A2B3C_Synapse_boundary\""));
  EXPECT_EQ(orvo::testing::ValorDeCabecalho(p, "Authorization"), std::optional<std::string>(kChaveAutorizIpm));
  std::string motivo;
  const auto f = orvo::testing::DesmontarMultipart(p, motivo);
  ASSERT_EQ(motivo, "");
  ASSERT_EQ(f.partes.size(), 3u);
  EXPECT_EQ(f.partes[0].nome, "login");
  EXPECT_EQ(rtl::Cp1252ToUtf8(f.partes[0].bytes), "loja.ç");
  EXPECT_EQ(f.partes[1].nome, "senha");
  EXPECT_EQ(rtl::Cp1252ToUtf8(f.partes[1].bytes), "s3nha:ç");
  EXPECT_EQ(f.partes[2].nome, "f1");
  ASSERT_TRUE(f.partes[2].arquivo.has_value());
  EXPECT_EQ(f.partes[2].arquivo->substr(f.partes[2].arquivo->size() - 4), ".xml");
  EXPECT_NE(f.partes[2].arquivo->find('-'), std::string::npos);
  TNotaFiscal* nota = pn->NotasFiscais().Items(0);
  EXPECT_EQ(rtl::Cp1252ToUtf8(f.partes[2].bytes), foundation::TirarPrologoXml(nota->XmlRps));

  EXPECT_EQ(r.NumeroNota, "321");
  EXPECT_EQ(r.CodigoVerificacao, "ABC123");
  EXPECT_EQ(r.Link, "https://ipm.example/nfse?a=1&b=2");
  EXPECT_EQ(foundation::DataHoraParaTexto(r.Data), "14/12/2026 10:11:12");
  dfe::TOrvoXmlDocument doc;
  doc.LoadFromXml(nota->XmlNfse());
  const auto* nf = doc.Root()->Childrens().FindAnyNs("nf");
  ASSERT_NE(nf, nullptr);
  std::vector<std::string> ultimos;
  const auto& filhos = nf->Childrens();
  for (int i = 0; i < filhos.Count(); ++i)
    if (filhos.Item(i)->LocalName() != "text")
      ultimos.push_back(filhos.Item(i)->LocalName() + "=" + filhos.Item(i)->Content());
  ultimos.erase(ultimos.begin(), ultimos.end() - std::min<std::ptrdiff_t>(6, ultimos.size()));
  EXPECT_EQ(ultimos, (std::vector<std::string>{"cod_verificador_autenticidade=ABC123",
                                               "link_nfse=https://ipm.example/nfse?a=1&b=2", "numero_nfse=321",
                                               "serie_nfse=1", "data_nfse=14/12/2026", "hora_nfse=10:11:12"}));
  ASSERT_FALSE(nota->NomeArq.empty());
  EXPECT_TRUE(fs::exists(nota->NomeArq)) << nota->NomeArq;
}

// The note's date and hour in the reply: no date is none; a date or hour that does not read makes
// the reply unreadable, naming its field, and the stored note stays as it was sent.
TEST_F(IpmNaPrefeitura, AnEmissionDateOrHourThatIsNoneMakesTheReplyUnreadable) {
  const std::string ilegivel = "Resposta do serviço ilegível: Campo <retorno/";
  const struct {
    const char* data;
    const char* hora;
    const char* lida;  // the date-time read; null: the reply is refused with `erro`
    std::string erro;
  } casos[] = {
      {"14/12/2026", "10:11:12", "14/12/2026 10:11:12", ""},
      {"14/12/2026", "10:11:12-03:00", "14/12/2026 10:11:12", ""},
      {"14/12/2026", "", "14/12/2026 00:00:00", ""},
      {"", "", "30/12/1899 00:00:00", ""},
      {"31/02/2026", "10:11:12", nullptr, ilegivel + "data_nfse> com conteúdo inválido: \"31/02/2026\""},
      {"hoje", "", nullptr, ilegivel + "data_nfse> com conteúdo inválido: \"hoje\""},
      {"14/12/2026", "25:61:00", nullptr, ilegivel + "hora_nfse> com conteúdo inválido: \"25:61:00\""},
      {"14/12/2026", "meio-dia", nullptr, ilegivel + "hora_nfse> com conteúdo inválido: \"meio-dia\""},
  };
  for (const auto& c : casos) {
    Preparar("1.00");
    Oferecer(std::string("<retorno><mensagem><codigo>00001 - Sucesso</codigo></mensagem><numero_nfse>321") +
             "</numero_nfse><serie_nfse>1</serie_nfse><data_nfse>" + c.data + "</data_nfse><hora_nfse>" + c.hora +
             "</hora_nfse><cod_verificador_autenticidade>ABC123</cod_verificador_autenticidade>"
             "<rps><nro_recibo_provisorio>17</nro_recibo_provisorio></rps></retorno>");
    PreencherNotaIpm(pn->NotasFiscais().New()->NFSe(), "17");
    pn->Emitir("1", TmodoEnvio::meUnitario, false);
    const TNFSeEmiteResponse& r = pn->WebService().Emite();
    const TNotaFiscal* nota = pn->NotasFiscais().Items(0);
    if (c.lida) {
      EXPECT_EQ(ListaIpm(r.Erros), Mensagens{}) << c.data << " " << c.hora;
      EXPECT_TRUE(r.Sucesso) << c.data << " " << c.hora;
      EXPECT_EQ(foundation::DataHoraParaTexto(r.Data), c.lida) << c.data << " " << c.hora;
    } else {
      EXPECT_EQ(ListaIpm(r.Erros), (Mensagens{{"X999", c.erro}})) << c.data << " " << c.hora;
      EXPECT_FALSE(r.Sucesso) << c.data << " " << c.hora;
      EXPECT_EQ(nota->XmlNfse(), "") << c.data << " " << c.hora;
      EXPECT_EQ(nota->NomeArq, "") << c.data << " " << c.hora;
    }
  }
}

TEST_F(IpmNaPrefeitura, WithoutTheUserNothingIsSent) {
  Preparar("1.00");
  pn->Configuracoes().Geral().Emitente.WSUser = "  ";
  Oferecer("<retorno/>");
  PreencherNotaIpm(pn->NotasFiscais().New()->NFSe(), "17");
  pn->Emitir("1", TmodoEnvio::meUnitario, false);
  const TNFSeEmiteResponse& r = pn->WebService().Emite();
  EXPECT_EQ(ListaIpm(r.Erros),
            (Mensagens{{"X999", "Erro de Conexão: O provedor IPM necessita que a propriedade: "
                                "Configuracoes.Geral.Emitente.WSUser seja informada."}}));
  EXPECT_TRUE(cidade.NadaRecebido());
}

// 1.01: one Windows-1252 part and Basic credentials that decode back; no query by RPS.
TEST_F(IpmNaPrefeitura, EmissionOneZeroOneSendsOnePartWithBasicCredentials) {
  Preparar("1.01");
  Oferecer("<retorno><mensagem><codigo>00001 - Sucesso</codigo></mensagem></retorno>", "/ipm/ws", "");
  PreencherNotaIpm(pn->NotasFiscais().New()->NFSe(), "17");
  pn->Emitir("1", TmodoEnvio::meUnitario, false);
  const RecordedRequest p = Ultimo();
  EXPECT_EQ(orvo::testing::ValorDeCabecalho(p, "Content-Type"),
            std::optional<std::string>("multipart/form-data; boundary=\"----=_Part_3_001A2B3C\""));
  std::string motivo;
  const auto f = orvo::testing::DesmontarMultipart(p, motivo);
  ASSERT_EQ(motivo, "");
  ASSERT_EQ(f.partes.size(), 1u);
  EXPECT_EQ(f.partes[0].contentType.rfind("text/xml; charset=Cp1252", 0), 0u);
  const auto credenciais = orvo::testing::CredenciaisDoPedido(p, motivo);
  ASSERT_EQ(motivo, "");
  EXPECT_EQ(credenciais.usuario, " loja.ç ");
  EXPECT_EQ(credenciais.senha, "s3nha:ç");
}

TEST_F(IpmNaPrefeitura, OneZeroOneRefusesTheQueryByRpsAndSendsNothing) {
  Preparar("1.01");
  pn->ConsultarNFSePorRps("17", "1", "1");
  EXPECT_EQ(ListaIpm(pn->WebService().ConsultaNFSeporRps().Erros),
            (Mensagens{{"X999", "Erro de Conexão: Serviço Consultar NFSe Por RPS não implementado para este provedor."}}));
  EXPECT_TRUE(cidade.NadaRecebido());
}

// The query texts: the default of each service, the parameter that names none, and the REST
// address that takes none.
TEST_F(IpmNaPrefeitura, QueryTextOfEachService) {
  struct Caso {
    const char* nome;
    std::map<std::string, std::string> extras;
    const char* caminho;
    const char* alvo;
  };
  const Caso casos[] = {
      {"default", {}, "/ipm/ws", "/ipm/ws?formato_saida=2"},
      {"extra eletron", {{"Params", "ParametroExtra:eletron=1"}}, "/ipm/ws", "/ipm/ws?eletron=1"},
      {"extra nenhum", {{"Params", "ParametroExtra:nenhum"}}, "/ipm/ws", "/ipm/ws"},
      {"rest address", {}, "/ipm/ws?pg=rest", "/ipm/ws?pg=rest"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    cidade.Servico.server().ClearRequests();
    Preparar("1.00", c.extras, c.caminho);
    Oferecer("<retorno><mensagem><codigo>00001 - Lote encontrado</codigo></mensagem></retorno>");
    pn->ConsultarLoteRps("ABC&1");
    ASSERT_FALSE(cidade.NadaRecebido());
    EXPECT_EQ(Ultimo().target, c.alvo);
    EXPECT_EQ(pn->WebService().ConsultaLoteRps().ArquivoEnvio,
              "<nfse><pesquisa><codigo_autenticidade>ABC&amp;1</codigo_autenticidade></pesquisa></nfse>");
  }
}

TEST_F(IpmNaPrefeitura, MissingValuesSendNothing) {
  Preparar("1.00");
  auto& inf = pn->WebService().ConsultaNFSe().InfConsultaNFSe;
  inf = TInfConsultaNFSe{};
  inf.tpConsulta = TtpConsulta::tcPorNumero;
  inf.NumeroIniNFSe = "321";
  inf.SerieNFSe = "1";
  pn->ConsultarNFSe();
  EXPECT_EQ(ListaIpm(pn->WebService().ConsultaNFSe().Erros), (Mensagens{{"X121", "Cadastro Econômico não informado."}}));
  TInfCancelamento canc;
  canc.NumeroNFSe = "321";
  canc.SerieNFSe = "1";
  pn->CancelarNFSe(canc);
  EXPECT_EQ(ListaIpm(pn->WebService().CancelaNFSe().Erros), (Mensagens{{"X110", "Motivo do Cancelamento não informado."}}));
  pn->ObterDANFSE("");
  EXPECT_EQ(ListaIpm(pn->WebService().ObterDANFSE().Erros), (Mensagens{{"X118", "Chave da NFSe não informada."}}));
  EXPECT_TRUE(cidade.NadaRecebido());
}

// The cancellation's caller values arrive XML-escaped and read back whole.
TEST_F(IpmNaPrefeitura, CancellationValuesArriveEscaped) {
  Preparar("1.01");
  Oferecer("<retorno><mensagem><codigo>00001 - Cancelada</codigo></mensagem><numero_nfse>321</numero_nfse>"
           "<situacao_codigo_nfse>2</situacao_codigo_nfse></retorno>",
           "/ipm/ws", "");
  TInfCancelamento canc;
  canc.NumeroNFSe = "321";
  canc.SerieNFSe = "1";
  canc.MotCancelamento = "Erro <valor> & \"tomador\"";
  pn->CancelarNFSe(canc);
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(Ultimo().target, "/ipm/ws?eletron=1");
  const auto mensagens = cidade.Mensagens("/ipm/ws");
  ASSERT_EQ(mensagens.size(), 1u);
  dfe::TOrvoXmlDocument doc;
  doc.LoadFromXml(mensagens[0]);
  const auto* nf = doc.Root()->Childrens().FindAnyNs("nf");
  ASSERT_NE(nf, nullptr);
  EXPECT_EQ(nf->Childrens().FindAnyNs("observacao")->Content(), canc.MotCancelamento);
  EXPECT_EQ(nf->Childrens().FindAnyNs("serie_nfse")->Content(), "1");
  EXPECT_EQ(nf->Childrens().FindAnyNs("situacao")->Content(), "C");
  EXPECT_TRUE(pn->WebService().CancelaNFSe().Sucesso);
}

// A cancellation is confirmed only by the note asked for in the cancelled situation, whether the
// reply names it in its own group or in the NFS-e it returns; a reply without a refusal is no
// confirmation.
TEST_F(IpmNaPrefeitura, OnlyTheNoteAskedForInTheCancelledSituationConfirmsTheCancellation) {
  Preparar("1.01");
  const std::string semSituacao = "Confirmação do Cancelamento não encontrada. A resposta não traz a NFS-e 321 com a "
                                  "situação cancelada (situacao_codigo_nfse 2).";
  const auto grupo = [](const std::string& numero, const std::string& situacao) {
    return "<numero_nfse>" + numero + "</numero_nfse><situacao_codigo_nfse>" + situacao + "</situacao_codigo_nfse>";
  };
  const std::string aviso = "<mensagem><codigo>00001 - Cancelada</codigo></mensagem>";
  const struct {
    const char* nome;
    std::string corpo;
    Mensagens erros;
  } casos[] = {
      {"the note cancelled", aviso + grupo("321", "2"), {}},
      {"the note cancelled, leading zeros", grupo("000321", "2"), {}},
      {"the returned NFS-e cancelled", "<nfse><nf><numero_nfse>321</numero_nfse><situacao>C</situacao></nf></nfse>", {}},
      {"only the success message", aviso, {{"X204", semSituacao}}},
      {"the note still issued", aviso + grupo("321", "1"), {{"X204", semSituacao}}},
      {"another note cancelled", aviso + grupo("777", "2"),
       {{"X204", "Confirmação do Cancelamento não encontrada. A resposta não traz a NFS-e 321 com a situação "
                 "cancelada: a resposta é da NFS-e 777."}}},
      {"an empty answer", "", {{"X204", semSituacao}}},
      {"a refusal", "<mensagem><codigo>00230 - NFS-e nao encontrada</codigo></mensagem>",
       {{"00230", "NFS-e nao encontrada"}}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    Oferecer("<retorno>" + c.corpo + "</retorno>", "/ipm/ws", "");
    TInfCancelamento canc;
    canc.NumeroNFSe = "321";
    canc.SerieNFSe = "1";
    canc.MotCancelamento = "Erro";
    pn->CancelarNFSe(canc);
    const TNFSeCancelaNFSeResponse& r = pn->WebService().CancelaNFSe();
    EXPECT_EQ(ListaIpm(r.Erros), c.erros);
    EXPECT_EQ(r.Sucesso, c.erros.empty());
    EXPECT_EQ(r.SucessoCanc, c.erros.empty());
  }
}

// Every branch of the message rule.
TEST_F(IpmNaPrefeitura, MessageRule) {
  Preparar("1.00");
  struct Caso {
    const char* nome;
    std::string xml;
    Mensagens alertas, erros;
  };
  const Caso casos[] = {
      {"own text", "<r><mensagem><codigo>00042</codigo><Mensagem>Texto proprio</Mensagem></mensagem></r>", {},
       {{"00042", "Texto proprio"}}},
      {"code sliced, alert", "<r><mensagem><codigo>00001 - Nota gerada</codigo></mensagem></r>",
       {{"00001", "Nota gerada"}}, {}},
      {"code sliced, error", "<r><mensagem><codigo>00123 - Campo invalido</codigo></mensagem></r>", {},
       {{"00123", "Campo invalido"}}},
      {"xsd error", "<r><mensagem><codigo>XSD Error 00456 elemento faltando</codigo></mensagem></r>", {},
       {{"00456", "elemento faltando"}}},
      {"no numeric code", "<r><mensagem><codigo>Sem codigo aqui</codigo></mensagem></r>", {},
       {{"Sem c", "Sem codigo aqui"}}},
      {"no numeric code, issued",
       "<r><situacao_codigo_nfse>1</situacao_codigo_nfse><mensagem><codigo>Sem codigo aqui</codigo></mensagem></r>",
       {{"00000", "Sem codigo aqui"}}, {}},
      {"short code", "<r><mensagem><codigo>00000</codigo></mensagem></r>", {{"00000", "00000"}}, {}},
      {"plain text reply", LimparRetornoIpm("Servico indisponivel"), {}, {{"999", "Servico indisponivel"}}},
      {"json retorno", LimparRetornoIpm("{\"retorno\":{\"code\":1,\"msg\":\"Processado\"}}"),
       {{"00001", "Processado"}}, {}},
      {"html tail cut",
       LimparRetornoIpm("<retorno><mensagem><codigo>00002 - Falha</codigo></mensagem><codigo_html><b>x</b>"), {},
       {{"00002", "Falha"}}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    dfe::TOrvoXmlDocument doc;
    doc.LoadFromXml(c.xml);
    TNFSeEmiteResponse r;
    Provedor().LerMensagensIpm(doc.Root(), r, "mensagem");
    EXPECT_EQ(ListaIpm(r.Alertas), c.alertas);
    EXPECT_EQ(ListaIpm(r.Erros), c.erros);
  }
}

// IPM's own replies are plain XML: a text's entities stay for the reader, which decodes them once;
// only the carriage return IPM escapes twice is made one reference, which the text keeps as its
// line break (the clean-up takes out only the formatting between tags).
TEST_F(IpmNaPrefeitura, AReplysTextsKeepTheirEntitiesForTheReader) {
  const std::string limpo = LimparRetornoIpm(
      "<retorno><nfse><tomador><nome_razao_social>Irmãos &amp; Cia &lt;Filial&gt; &amp;amp;</nome_razao_social>"
      "</tomador><nf><observacao>Obs 1&amp;#13;Obs 2</observacao></nf></nfse></retorno>");
  dfe::TOrvoXmlDocument doc;
  doc.LoadFromXml(limpo);
  ASSERT_NE(doc.Root(), nullptr) << limpo;
  const dfe::TOrvoXmlNode* nfse = doc.Root()->Childrens().FindAnyNs("nfse");
  ASSERT_NE(nfse, nullptr) << limpo;
  EXPECT_EQ(nfse->Childrens().FindAnyNs("tomador")->Childrens().FindAnyNs("nome_razao_social")->Content(),
            "Irmãos & Cia <Filial> &amp;");
  EXPECT_EQ(nfse->Childrens().FindAnyNs("nf")->Childrens().FindAnyNs("observacao")->Content(), "Obs 1\rObs 2");
}

TEST_F(IpmNaPrefeitura, APdfReplyIsReturnedUnchanged) {
  const std::string pdf = "%PDF-1.4\n&<binary>\n%%EOF";
  EXPECT_EQ(LimparRetornoIpm(pdf), pdf);
}

// The DANFSE, alike in IPM's own layout and on ABRASF 2.04: GET with the client certificate; only a
// PDF is saved, under its key.
TEST_F(IpmNaPrefeitura, Danfse) {
  for (const char* versao : {"1.00", "2.04"}) {
    SCOPED_TRACE(versao);
    Preparar(versao);
    const std::string pdf = "%PDF-1.4\n1 0 obj <<>> endobj\n\xC3\xA7\n%%EOF\n";
    struct Caso {
      const char* nome;
      std::string chave;
      std::string corpo;
      bool salvo;
      Mensagens erros;
    };
    const Caso casos[] = {
        {"pdf", "ABC123", pdf, true, {}},
        {"not found", "ABC124", "{\"title\":\"Not Found\",\"status\":404}", false,
         {{"X214", "Não foi retornado nenhum DANFSE, chave/ambiente pode estar errado."}}},
        {"json without errors", "ABC125", "{\"situacao\":\"ok\"}", false,
         {{"X214", "Não foi retornado nenhum DANFSE, chave/ambiente pode estar errado."}}},
        {"json errors", "ABC126", "{\"erros\":[{\"codigo\":\"E12\",\"descricao\":\"Chave invalida\"}]}", false,
         {{"E12", "Chave invalida"}}},
        // A PDF is told by its header at the start: an error that quotes it is no PDF.
        {"json errors quoting a PDF header", "ABC127",
         "{\"erros\":[{\"codigo\":\"E13\",\"descricao\":\"Arquivo %PDF-1.4 corrompido\"}]}", false,
         {{"E13", "Arquivo %PDF-1.4 corrompido"}}},
        {"key leaving the folder", "../x", "", false, {{"X118", "Chave da NFSe não informada."}}},
    };
    for (const Caso& c : casos) {
      SCOPED_TRACE(c.nome);
      cidade.Servico.server().ClearRequests();
      const std::string corpo = c.corpo;
      cidade.Servico.server().Route("/ipm/danfse/*", [corpo](const RecordedRequest&) {
        return orvo::testing::RespostaCrua(corpo.rfind("%PDF", 0) == 0 ? "application/pdf" : "application/json", corpo);
      });
      pn->ObterDANFSE(c.chave);
      const TNFSeObterDANFSEResponse& r = pn->WebService().ObterDANFSE();
      EXPECT_EQ(ListaIpm(r.Erros), c.erros);
      EXPECT_EQ(r.Sucesso, c.salvo);
      const fs::path arquivo = fs::path(pn->Configuracoes().Arquivos().GetPathNFSe()) / (c.chave + "-nfse.pdf");
      if (c.chave.find('/') != std::string::npos) {
        EXPECT_TRUE(cidade.NadaRecebido());
        continue;
      }
      ASSERT_FALSE(cidade.NadaRecebido());
      EXPECT_EQ(Ultimo().method, "GET");
      EXPECT_EQ(Ultimo().target, "/ipm/danfse/" + c.chave);
      EXPECT_EQ(orvo::testing::LinhaDeCabecalho(Ultimo(), "Authorization"), std::nullopt);
      EXPECT_NE(orvo::testing::LerPedido(Ultimo()).sujeitoCertificado, "");
      EXPECT_EQ(fs::exists(arquivo), c.salvo) << arquivo;
      if (c.salvo) {
        EXPECT_EQ(LerArquivoIpm(arquivo), pdf);
      }
    }
  }
}

// A DANFSE that came but cannot be written (its file's place taken by a folder) is the save's
// failure, naming the file and the system's cause; nothing says the connection failed.
TEST_F(IpmNaPrefeitura, ADanfseThatCannotBeSavedNamesTheFileAndTheCause) {
  for (const char* versao : {"1.00", "2.04"}) {
    SCOPED_TRACE(versao);
    Preparar(versao);
    cidade.Servico.server().Route("/ipm/danfse/*", [](const RecordedRequest&) {
      return orvo::testing::RespostaCrua("application/pdf", "%PDF-1.4\n%%EOF\n");
    });
    const fs::path arquivo = fs::path(pn->Configuracoes().Arquivos().GetPathNFSe()) / "ABC200-nfse.pdf";
    fs::create_directories(arquivo);
    pn->ObterDANFSE("ABC200");
    const TNFSeObterDANFSEResponse& r = pn->WebService().ObterDANFSE();
    EXPECT_FALSE(r.Sucesso);
    ASSERT_EQ(r.Erros.Count(), 1);
    const std::string descricao = r.Erros.Items(0)->Descricao;
    EXPECT_EQ(r.Erros.Items(0)->Codigo, "X999");
    EXPECT_EQ(descricao.rfind("Erro ao gravar o DANFSE: Não foi possível criar o arquivo \"" + arquivo.string() + "\": ", 0),
              0u)
        << descricao;
    EXPECT_EQ(descricao.find("Conexão"), std::string::npos) << descricao;
    EXPECT_TRUE(fs::is_directory(arquivo));
    fs::remove(arquivo);
  }
}

}  // namespace ipm
}  // namespace
}  // namespace orvo::nfse::teste
