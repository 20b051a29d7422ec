// The Equiplano provider against an Equiplano city on the loopback service (the client
// certificate's port): every message taken out of "ser:xml", checked against its "es*" schema and
// its signature verified by xmlsec1; the replies written here checked against the reply schemas
// before the city gives them. Also the RPS writer's groups and the reader of the stored NFS-e.
#include "nfse/providers/equiplano/nfse_provider_equiplano.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "foundation/util_strings.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/providers/equiplano/cidade_equiplano_test_support.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace equiplano {

using orvo::testing::LocalDoNameSpace;
using Mensagens = std::vector<std::pair<std::string, std::string>>;

const fs::path kEsquemasEquiplano = EsquemasEquiplano();
const std::string kCodigoCidadeEquiplano = "27";

Mensagens ListaEquiplano(const TNFSeEventoCollection& l) {
  Mensagens r;
  for (int i = 0; i < l.Count(); ++i) r.emplace_back(l.Items(i)->Codigo, l.Items(i)->Descricao);
  return r;
}

// A note of RPS `rps` that the city's schema takes.
void PreencherNotaEquiplano(TNFSe& n, const std::string& rps, TnfseSimNao optante) {
  n.IdentificacaoRps.Numero = rps;
  n.IdentificacaoRps.Serie = "1";
  n.DataEmissao = rtl::EncodeDateTime(2026, 12, 14, 10, 30, 0, 0);
  n.NaturezaOperacao = TnfseNaturezaOperacao::no1;
  n.OptanteSimplesNacional = optante;
  TValores& v = n.Servico.Valores;
  v.IssRetido = TnfseSituacaoTributaria::stNormal;
  v.ValorServicos = 100;
  v.ValorLiquidoNfse = 100;
  v.Aliquota = 2;
  v.BaseCalculo = 100;
  v.ValorIss = 2;
  n.Servico.ItemListaServico = "07.02";
  n.Servico.CodigoMunicipio = "4104808";
  n.Servico.Discriminacao = "Reforma & pintura";
  TDadosTomador& t = n.Tomador;
  t.IdentificacaoTomador.CpfCnpj = "11.444.777/0001-61";
  t.RazaoSocial = "A & B <Comercio> Ltda";
  t.Endereco.Endereco = "Rua das Flores";
  t.Endereco.Numero = "10";
  t.Endereco.Bairro = "Centro";
  t.Endereco.CodigoMunicipio = "4104808";
  t.Endereco.UF = "PR";
  t.Endereco.xPais = "Brasil";
  t.Endereco.CEP = "85800-000";
  t.Contato.Telefone = "4533334444";
}

// The reply text, after checking it against the city's reply schema AEsquema.
std::string RespostaValidaEquiplano(const std::string& AResposta, const char* AEsquema) {
  const std::string e = orvo::testing::ConferirEsquema(AResposta, kEsquemasEquiplano / AEsquema);
  EXPECT_EQ(e, "") << AResposta;
  return AResposta;
}

std::string ErrosEquiplano(const std::vector<std::pair<std::string, std::string>>& AErros) {
  std::string r = "<mensagemRetorno><listaErros>";
  for (const auto& [codigo, texto] : AErros)
    r += "<erro><cdMensagem>" + codigo + "</cdMensagem><dsMensagem>" + texto + "</dsMensagem></erro>";
  return r + "</listaErros></mensagemRetorno>";
}

// A list entry of the batch result for the RPS `rps`.
std::string NfseDaListaEquiplano(const std::string& numero, const std::string& rps) {
  return "<nfse><nfse><nrNfs>" + numero + "</nrNfs><cdAutenticacao>AUTH0" + numero +
         "</cdAutenticacao><dtEmissaoNfs>2026-12-14T11:00:00</dtEmissaoNfs><nrRps>" + rps +
         "</nrRps><nrEmissorRps>1</nrEmissorRps></nfse></nfse>";
}

class EquiplanoNaPrefeitura : public ::testing::Test {
 protected:
  void SetUp() override {
    TabelaMunicipal t;
    t.provedor = "Equiplano";
    t.codigoIBGE = "4104808";
    t.nome = "Cascavel";
    t.uf = "PR";
    for (const char* op : {"Recepcionar", "ConsultarSituacao", "ConsultarLote", "ConsultarNFSeRps", "ConsultarNFSe",
                           "CancelarNFSe"})
      t.homologacao[op] = cidade.Url(std::string("/equiplano/") + op);
    t.extras["Params"] = "CodigoCidade:" + kCodigoCidadeEquiplano;
    auto& c = nfse.Configuracoes();
    c.Arquivos().SetPathSchemas(kEsquemasEquiplano.string() + "/");
    c.Geral().MontarPathSchema = false;
    c.Geral().ConsultaLoteAposEnvio = false;
    c.Geral().ConsultaAposCancelar = false;
    PrepararComponenteDaCidade(nfse, pasta.path(), t, dfe::TOrvoTipoAmbiente::taHomologacao);
  }
  // The city's operation on the path of the table key AChave, its message checked against
  // AEsquema and signed; the answers escaped in "return".
  void Oferecer(const std::string& AChave, const std::string& AOperacao, const char* AEsquema,
                std::vector<PrefeituraDeTeste::Resposta> respostas) {
    const OperacaoDaCidade op = OperacaoDaCidadeEquiplano("/equiplano/" + AChave, AOperacao, AEsquema);
    cidade.Oferecer(op, std::move(respostas));
  }
  std::vector<std::string> Recebidas(const std::string& AChave) { return cidade.Mensagens("/equiplano/" + AChave); }
  TOrvoNFSeXProvider& Provedor() { return dynamic_cast<TOrvoNFSeXProvider&>(*nfse.Provider()); }
  void NovasNotas(std::initializer_list<const char*> rps) {
    TnfseSimNao optante = TnfseSimNao::snSim;
    for (const char* r : rps) {
      PreencherNotaEquiplano(nfse.NotasFiscais().New()->NFSe(), r, optante);
      optante = TnfseSimNao::snNao;
    }
  }

  orvo::testing::TempDir pasta;
  PrefeituraDeTeste cidade;
  TOrvoNFSeX nfse;
};

// ---- The batch ---------------------------------------------------------------------------------------

// Three notes: the count, the Simples option of the first note (the others differ), the city's
// entity code; the message valid and signed on "lote"; the protocol read back.
TEST_F(EquiplanoNaPrefeitura, BatchOfThreeNotes) {
  Oferecer("Recepcionar", "esRecepcionarLoteRps", "esRecepcionarLoteRpsEnvio_v01.xsd",
           {[](const std::string&) {
             return RespostaValidaEquiplano(
                 RaizEquiplano("enviarLoteRpsResposta",
                               "<protocolo><nrLote>7</nrLote><dtRecebimento>2026-12-14T10:40:00</dtRecebimento>"
                               "<nrProtocolo>991</nrProtocolo></protocolo>"),
                 "esRecepcionarLoteRpsResposta_v01.xsd");
           }});
  NovasNotas({"101", "102", "103"});
  nfse.Emitir("7", TmodoEnvio::meLoteAssincrono, false);
  const TNFSeEmiteResponse& r = nfse.WebService().Emite();
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(ListaEquiplano(r.Erros), Mensagens{});
  EXPECT_TRUE(r.Sucesso);
  EXPECT_EQ(r.Protocolo, "991") << r.ArquivoRetorno;
  EXPECT_EQ(r.Data, rtl::EncodeDateTime(2026, 12, 14, 10, 40, 0, 0));
  const auto recebidas = Recebidas("Recepcionar");
  ASSERT_EQ(recebidas.size(), 1u);
  const std::string& m = recebidas[0];
  EXPECT_EQ(TextosDe(m, "qtRps"), std::vector<std::string>{"3"});
  EXPECT_EQ(TextosDe(m, "isOptanteSimplesNacional"), std::vector<std::string>{"1"});
  EXPECT_EQ(TextosDe(m, "idEntidade"), std::vector<std::string>{kCodigoCidadeEquiplano});
  EXPECT_EQ(TextosDe(m, "nrRps"), (std::vector<std::string>{"101", "102", "103"}));
  EXPECT_EQ(TextosDe(m, "nmTomador")[0], "A &amp; B &lt;Comercio&gt; Ltda");
  EXPECT_EQ(m.rfind("<es:enviarLoteRpsEnvio xmlns:es=\"http://www.equiplano.com.br/esnfs\"><lote>", 0), 0u) << m;
  const RecordedRequest pedido = cidade.Servico.Requests().back();
  EXPECT_EQ(orvo::testing::LerPedido(pedido).soapAction, std::optional<std::string>("urn:esRecepcionarLoteRps"));
  EXPECT_NE(pedido.body.find("<ser:nrVersaoXml>1</ser:nrVersaoXml><ser:xml>"), std::string::npos);
  EXPECT_NE(orvo::testing::LerPedido(pedido).sujeitoCertificado, "");
}

// ---- The writer --------------------------------------------------------------------------------------

TEST_F(EquiplanoNaPrefeitura, WriterGroups) {
  struct Caso {
    const char* nome;
    std::function<void(TNFSe&)> ajuste;
    std::vector<std::string> item, subItem, vlServico, vlDeducao, nrServico, cdNbs, tpDocumento;
    bool tomador = true;
    bool alerta = false;
  };
  const auto itens = [](TNFSe& n, double deducoes) {
    n.Servico.Valores.ValorDeducoes = deducoes;
    n.Servico.Valores.JustificativaDeducao = "Material";
    for (const char* codigo : {"14.01", "1.05"}) {
      TItemServicoCollectionItem* i = n.Servico.ItemServico.New();
      i->CodServ = codigo;
      i->ValorUnitario = codigo[0] == '1' && codigo[1] == '4' ? 60 : 40;
      i->Descricao = codigo;
    }
  };
  const Caso casos[] = {
      {"one item: the note's totals",
       [](TNFSe& n) {
         TItemServicoCollectionItem* i = n.Servico.ItemServico.New();
         i->CodServ = "14.01";
         i->ValorUnitario = 33;
       },
       {"7"}, {"2"}, {"100.00"}, {}, {}, {}, {"2"}},
      {"two items, deductions", [&](TNFSe& n) { itens(n, 5); }, {"14", "1"}, {"1", "5"}, {"60.00", "40.00"},
       {"5.00", "5.00"}, {}, {}, {"2"}},
      {"two items, no deductions", [&](TNFSe& n) { itens(n, 0); }, {"14", "1"}, {"1", "5"}, {"60.00", "40.00"},
       {}, {}, {}, {"2"}},
      {"national code",
       [](TNFSe& n) {
         n.Servico.CodigoServicoNacional = "070201";
         n.Servico.CodigoNBS = "115021000";
       },
       {}, {}, {"100.00"}, {}, {"070201"}, {"115021000"}, {"2"}},
      {"single digit", [](TNFSe& n) { n.Servico.ItemListaServico = "9"; }, {"9"}, {"0"}, {"100.00"}, {}, {}, {},
       {"2"}, true, true},
      {"foreign document with a CNPJ", [](TNFSe& n) { n.Tomador.IdentificacaoTomador.DocEstrangeiro = "P-123"; },
       {"7"}, {"2"}, {"100.00"}, {}, {}, {}, {"3"}},
      {"individual", [](TNFSe& n) { n.Tomador.IdentificacaoTomador.CpfCnpj = "111.444.777-35"; }, {"7"}, {"2"},
       {"100.00"}, {}, {}, {}, {"1"}},
      {"no taker name", [](TNFSe& n) { n.Tomador.RazaoSocial.clear(); }, {"7"}, {"2"}, {"100.00"}, {}, {}, {}, {},
       false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    TNFSe n;
    PreencherNotaEquiplano(n, "101", TnfseSimNao::snSim);
    c.ajuste(n);
    std::string xml, alertas;
    Provedor().GerarXml(n, xml, alertas);
    EXPECT_EQ(TextosDe(xml, "nrServicoItem"), c.item) << xml;
    EXPECT_EQ(TextosDe(xml, "nrServicoSubItem"), c.subItem);
    EXPECT_EQ(TextosDe(xml, "vlServico"), c.vlServico);
    EXPECT_EQ(TextosDe(xml, "vlDeducao"), c.vlDeducao);
    EXPECT_EQ(TextosDe(xml, "nrServico"), c.nrServico);
    EXPECT_EQ(TextosDe(xml, "cdNbs"), c.cdNbs);
    EXPECT_EQ(TextosDe(xml, "tpDocumento"), c.tpDocumento);
    EXPECT_EQ(xml.find("<tomador>") != std::string::npos, c.tomador);
    EXPECT_EQ(alertas.find("nrServicoSubItem") != std::string::npos, c.alerta) << alertas;
    EXPECT_NE(xml.find("<rps xmlns=\"http://www.equiplano.com.br/esnfs\">"), std::string::npos) << xml;
  }
}

// ---- The checks and the queries -----------------------------------------------------------------------

// Each request refused before anything is signed or sent, every failing check together.
TEST_F(EquiplanoNaPrefeitura, ChecksStopTheRequest) {
  const std::string x101 = "Número do Protocolo não informado.";
  const std::string x111 = "Número do Lote não informado.";
  struct Caso {
    const char* nome;
    std::function<const TNFSeWebserviceResponse&()> chamar;
    Mensagens erros;
  };
  const Caso casos[] = {
      {"state", [&]() -> const TNFSeWebserviceResponse& {
         nfse.ConsultarSituacao("", "");
         return nfse.WebService().ConsultaSituacao();
       },
       {{"X101", x101}, {"X111", x111}}},
      {"batch", [&]() -> const TNFSeWebserviceResponse& {
         nfse.ConsultarLoteRps("", "");
         return nfse.WebService().ConsultaLoteRps();
       },
       {{"X101", x101}, {"X111", x111}}},
      {"by RPS", [&]() -> const TNFSeWebserviceResponse& {
         nfse.ConsultarNFSePorRps("", "1", "1");
         return nfse.WebService().ConsultaNFSeporRps();
       },
       {{"X102", "Número do RPS/DPS não informado."}}},
      {"by number", [&]() -> const TNFSeWebserviceResponse& {
         nfse.ConsultarNFSePorNumero("");
         return nfse.WebService().ConsultaNFSe();
       },
       {{"X108", "Número da NFSe não informado."}}},
      {"cancellation without number", [&]() -> const TNFSeWebserviceResponse& {
         TInfCancelamento inf;
         inf.MotCancelamento = "Erro";
         nfse.CancelarNFSe(inf);
         return nfse.WebService().CancelaNFSe();
       },
       {{"X108", "Número da NFSe não informado."}}},
      {"cancellation without reason", [&]() -> const TNFSeWebserviceResponse& {
         TInfCancelamento inf;
         inf.NumeroNFSe = "55";
         nfse.CancelarNFSe(inf);
         return nfse.WebService().CancelaNFSe();
       },
       {{"X110", "Motivo do Cancelamento não informado."}}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const TNFSeWebserviceResponse& r = c.chamar();
    EXPECT_EQ(ListaEquiplano(r.Erros), c.erros);
    EXPECT_FALSE(r.Sucesso);
    EXPECT_EQ(r.ArquivoEnvio.find("Signature"), std::string::npos);
  }
  // A batch the city's schema refuses (a CEP of three digits) is "X800" and is not sent.
  NovasNotas({"101"});
  nfse.NotasFiscais().Items(0)->NFSe().Tomador.Endereco.CEP = "123";
  nfse.Emitir("8", TmodoEnvio::meLoteAssincrono, false);
  const TNFSeEmiteResponse& e = nfse.WebService().Emite();
  ASSERT_GE(e.Erros.Count(), 1);
  EXPECT_EQ(e.Erros.Items(0)->Codigo, "X800");
  EXPECT_FALSE(e.Sucesso);
  EXPECT_TRUE(cidade.NadaRecebido());
}

// The state query with a protocol sends the protocol only, and with a batch number only that;
// the replies: the city's errors, the state and its description.
TEST_F(EquiplanoNaPrefeitura, StateQuery) {
  const struct {
    const char* nome;
    std::string protocolo, lote, corpo;
    std::vector<std::string> nrProtocolo, nrLoteRps;
    Mensagens erros;
    std::string situacao, descricao;
  } casos[] = {
      {"protocol", "991", "7", "<nrLoteRps>7</nrLoteRps><stLote>3</stLote>", {"991"}, {}, {}, "3",
       "Lote Processado com Aviso"},
      {"batch number", "", "7", "<nrLoteRps>7</nrLoteRps><stLote>4</stLote>", {}, {"7"}, {}, "4",
       "Lote Processado com Sucesso"},
      {"two errors", "991", "", ErrosEquiplano({{"E1", "Protocolo inexistente"}, {"E2", "Lote &amp; cia"}}), {"991"},
       {}, {{"E1", "Protocolo inexistente"}, {"E2", "Lote & cia"}}, "", ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    const std::string corpo = c.corpo;
    Oferecer("ConsultarSituacao", "esConsultarSituacaoLoteRps", "esConsultarSituacaoLoteRpsEnvio_v01.xsd",
             {[corpo](const std::string&) {
               return RespostaValidaEquiplano(RaizEquiplano("esConsultarSituacaoLoteRpsResposta", corpo),
                                              "esConsultarSituacaoLoteRpsResposta_v01.xsd");
             }});
    nfse.ConsultarSituacao(c.protocolo, c.lote);
    const TNFSeConsultaSituacaoResponse& r = nfse.WebService().ConsultaSituacao();
    EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
    EXPECT_EQ(ListaEquiplano(r.Erros), c.erros);
    EXPECT_EQ(r.Sucesso, c.erros.empty());
    EXPECT_EQ(r.Situacao, c.situacao);
    EXPECT_EQ(r.DescSituacao, c.descricao);
    ASSERT_FALSE(Recebidas("ConsultarSituacao").empty());
    const std::string m = Recebidas("ConsultarSituacao").back();
    EXPECT_EQ(TextosDe(m, "nrProtocolo"), c.nrProtocolo);
    EXPECT_EQ(TextosDe(m, "nrLoteRps"), c.nrLoteRps);
    EXPECT_EQ(TextosDe(m, "idEntidade"), std::vector<std::string>{kCodigoCidadeEquiplano});
  }
}

// The batch result: each returned NFS-e kept in the note of its RPS as "compNfse" (its own fields,
// then the RPS's content), one summary each.
TEST_F(EquiplanoNaPrefeitura, BatchResultKeepsEachNfseInItsNote) {
  NovasNotas({"101", "102"});
  for (int i = 0; i < 2; ++i) {
    TNotaFiscal& nota = *nfse.NotasFiscais().Items(i);
    nota.GerarXML();
  }
  Oferecer("ConsultarLote", "esConsultarLoteRps", "esConsultarLoteRpsEnvio_v01.xsd",
           {[](const std::string&) {
             return RespostaValidaEquiplano(
                 RaizEquiplano("esConsultarLoteRpsResposta",
                               "<listaNfse>" + NfseDaListaEquiplano("501", "102") + NfseDaListaEquiplano("500", "101") +
                                   "</listaNfse>"),
                 "esConsultarLoteRpsResposta_v01.xsd");
           }});
  nfse.ConsultarLoteRps("991");
  const TNFSeConsultaLoteRpsResponse& r = nfse.WebService().ConsultaLoteRps();
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(ListaEquiplano(r.Erros), Mensagens{});
  EXPECT_TRUE(r.Sucesso);
  ASSERT_EQ(r.Resumos.Count(), 2);
  EXPECT_EQ(r.Resumos.Items(0)->NumeroNota, "501");
  EXPECT_EQ(r.Resumos.Items(1)->NumeroRps, "101");
  ASSERT_EQ(nfse.NotasFiscais().Count(), 2);
  for (const auto& [i, numero] : std::vector<std::pair<int, std::string>>{{0, "500"}, {1, "501"}}) {
    const std::string xml = nfse.NotasFiscais().Items(i)->XmlNfse();
    EXPECT_NE(xml.find("<compNfse xmlns=\"http://www.equiplano.com.br/esnfs\"><nfse><nrNfs>" + numero +
                       "</nrNfs><cdAutenticacao>AUTH0" + numero + "</cdAutenticacao><dtEmissaoNfs>2026-12-14T11:00:00"
                       "</dtEmissaoNfs><nrRps>"),
              std::string::npos)
        << xml;
    EXPECT_NE(xml.find("<nrRps>10" + std::to_string(i + 1) + "</nrRps>"), std::string::npos) << xml;
    // The stored document reads back to the note's values.
    TOrvoNFSeX leitura;
    leitura.Configuracoes().Geral().Emitente = nfse.Configuracoes().Geral().Emitente;
    leitura.SetProvedor(TnfseProvedor::proEquiplano, TVersaoNFSe::ve100);
    ASSERT_TRUE(leitura.NotasFiscais().LoadFromString(xml));
    const TNFSe& lida = leitura.NotasFiscais().Items(0)->NFSe();
    EXPECT_EQ(lida.Numero, numero);
    EXPECT_EQ(lida.CodigoVerificacao, "AUTH0" + numero);
    EXPECT_EQ(lida.IdentificacaoRps.Numero, "10" + std::to_string(i + 1));
    EXPECT_EQ(lida.Tomador.RazaoSocial, "A & B <Comercio> Ltda");
    EXPECT_EQ(lida.Servico.ItemListaServico, "07.02");
    EXPECT_DOUBLE_EQ(lida.Servico.Valores.ValorServicos, 100);
    EXPECT_EQ(lida.Servico.Discriminacao, "Reforma & pintura");
  }
}

// A single NFS-e (the query by RPS) goes to the note of its RPS, whichever it is among the notes,
// else to a new note; the query always names the RPS issuer "1".
TEST_F(EquiplanoNaPrefeitura, SingleNfseGoesToTheNoteOfItsRps) {
  const struct {
    const char* nome;
    std::string rps;
    int notas;
    int nota;
  } casos[] = {{"second of three", "102", 3, 1}, {"none", "900", 4, 3}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    nfse.NotasFiscais().Clear();
    NovasNotas({"101", "102", "103"});
    for (int i = 0; i < 3; ++i) nfse.NotasFiscais().Items(i)->GerarXML();
    const std::string rps = c.rps;
    Oferecer("ConsultarNFSeRps", "esConsultarNfsePorRps", "esConsultarNfsePorRpsEnvio_v01.xsd",
             {[rps](const std::string&) {
               return RespostaValidaEquiplano(
                   RaizEquiplano("esConsultarNfsePorRpsResposta",
                                 "<nfse><nrNfse>777</nrNfse><cdAutenticacao>XYZ12345</cdAutenticacao><nrRps>" + rps +
                                     "</nrRps><nrEmissorRps>1</nrEmissorRps></nfse>"),
                   "esConsultarNfsePorRpsResposta_v01.xsd");
             }});
    nfse.ConsultarNFSePorRps(c.rps, "B", "1");
    const TNFSeConsultaNFSeporRpsResponse& r = nfse.WebService().ConsultaNFSeporRps();
    EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
    EXPECT_EQ(ListaEquiplano(r.Erros), Mensagens{});
    EXPECT_EQ(r.NumeroNota, "777");
    ASSERT_FALSE(Recebidas("ConsultarNFSeRps").empty());
    EXPECT_EQ(TextosDe(Recebidas("ConsultarNFSeRps").back(), "nrEmissorRps"), std::vector<std::string>{"1"});
    ASSERT_EQ(nfse.NotasFiscais().Count(), c.notas);
    for (int i = 0; i < c.notas; ++i) {
      const TNotaFiscal& nota = *nfse.NotasFiscais().Items(i);
      const bool guardada = (nota.XmlNfse() + nota.XmlEspelho).find("<nrNfse>777</nrNfse>") != std::string::npos;
      EXPECT_EQ(guardada, i == c.nota) << i;
    }
    const TNFSe& guardada = nfse.NotasFiscais().Items(c.nota)->NFSe();
    EXPECT_EQ(guardada.IdentificacaoRps.Numero, c.rps);
    EXPECT_EQ(guardada.Numero, "777");
    EXPECT_EQ(guardada.CodigoVerificacao, "XYZ12345");
  }
}

// The query by number: the number sent, the returned NFS-e kept in the note of its RPS.
TEST_F(EquiplanoNaPrefeitura, QueryByNumber) {
  NovasNotas({"101", "102"});
  for (int i = 0; i < 2; ++i) nfse.NotasFiscais().Items(i)->GerarXML();
  Oferecer("ConsultarNFSe", "esConsultarNfse", "esConsultarNfseEnvio_v01.xsd",
           {[](const std::string&) {
             return RespostaValidaEquiplano(
                 RaizEquiplano("esConsultarNfseResposta", "<listaNfse>" + NfseDaListaEquiplano("502", "102") +
                                                               "</listaNfse>"),
                 "esConsultarNfseResposta_v01.xsd");
           }});
  nfse.ConsultarNFSePorNumero("502");
  const TNFSeConsultaNFSeResponse& r = nfse.WebService().ConsultaNFSe();
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(ListaEquiplano(r.Erros), Mensagens{});
  EXPECT_TRUE(r.Sucesso);
  ASSERT_FALSE(Recebidas("ConsultarNFSe").empty());
  EXPECT_EQ(TextosDe(Recebidas("ConsultarNFSe").back(), "nrNfse"), std::vector<std::string>{"502"});
  ASSERT_EQ(nfse.NotasFiscais().Count(), 2);
  EXPECT_EQ(nfse.NotasFiscais().Items(0)->XmlNfse(), "");
  EXPECT_NE(nfse.NotasFiscais().Items(1)->XmlNfse().find("<nfse><nrNfs>502</nrNfs>"), std::string::npos);
  EXPECT_EQ(nfse.NotasFiscais().Items(1)->NFSe().Numero, "502");
}

// The cancellation: reason and number escaped, signed; the city's answer.
TEST_F(EquiplanoNaPrefeitura, Cancellation) {
  Oferecer("CancelarNFSe", "esCancelarNfse", "esCancelarNfseEnvio_v01.xsd",
           {[](const std::string&) {
             return RespostaValidaEquiplano(
                 RaizEquiplano("esCancelarNfseResposta",
                               "<sucesso>true</sucesso><dtCancelamento>2026-12-14T12:00:00</dtCancelamento>"),
                 "esCancelarNfseResposta_v01.xsd");
           }});
  TInfCancelamento inf;
  inf.NumeroNFSe = "777";
  inf.MotCancelamento = "Valor <errado> & duplicado";
  nfse.CancelarNFSe(inf);
  TNFSeCancelaNFSeResponse& r = nfse.WebService().CancelaNFSe();
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(ListaEquiplano(r.Erros), Mensagens{});
  EXPECT_TRUE(r.Sucesso);
  EXPECT_EQ(r.RetCancelamento().Situacao, "true");
  EXPECT_EQ(r.RetCancelamento().DataHora, rtl::EncodeDateTime(2026, 12, 14, 12, 0, 0, 0));
  ASSERT_FALSE(Recebidas("CancelarNFSe").empty());
  EXPECT_EQ(TextosDe(Recebidas("CancelarNFSe").back(), "dsMotivoCancelamento"),
            std::vector<std::string>{"Valor &lt;errado&gt; &amp; duplicado"});
}

// The answer names no note: only "sucesso" true with the date confirms the cancellation; a reply
// without a refusal is no confirmation.
TEST_F(EquiplanoNaPrefeitura, ACancellationIsConfirmedOnlyByTheCitysSuccessAndDate) {
  const std::string naoConfirmada =
      "Confirmação do Cancelamento não encontrada. A resposta não traz a NFS-e 777 com \"sucesso\" verdadeiro e a "
      "data do cancelamento (dtCancelamento).";
  const struct {
    const char* nome;
    std::string corpo;
    Mensagens erros;
  } casos[] = {
      {"success with its date", "<sucesso>true</sucesso><dtCancelamento>2026-12-14T12:00:00</dtCancelamento>", {}},
      {"not successful", "<sucesso>false</sucesso><dtCancelamento>2026-12-14T12:00:00</dtCancelamento>",
       {{"X204", naoConfirmada}}},
      {"successful without a date", "<sucesso>true</sucesso>", {{"X204", naoConfirmada}}},
      {"an empty answer", "", {{"X204", naoConfirmada}}},
  };
  for (const auto& c : casos) {
    const std::string resposta = RaizEquiplano("esCancelarNfseResposta", c.corpo);
    Oferecer("CancelarNFSe", "esCancelarNfse", "esCancelarNfseEnvio_v01.xsd",
             {[resposta](const std::string&) { return resposta; }});
    TInfCancelamento inf;
    inf.NumeroNFSe = "777";
    inf.MotCancelamento = "Duplicada";
    nfse.CancelarNFSe(inf);
    const TNFSeCancelaNFSeResponse& r = nfse.WebService().CancelaNFSe();
    EXPECT_EQ(ListaEquiplano(r.Erros), c.erros) << c.nome;
    EXPECT_EQ(r.Sucesso, c.erros.empty()) << c.nome;
  }
}

// ---- The reader --------------------------------------------------------------------------------------

TEST_F(EquiplanoNaPrefeitura, Reader) {
  const std::string quebra = Provedor().ConfigGeral().QuebradeLinha;
  const std::string rps =
      "<nrRps>5</nrRps><nrEmissorRps>1</nrEmissorRps><dtEmissaoRps>2026-12-14T10:30:00</dtEmissaoRps>"
      "<stRps>1</stRps><tpTributacao>1</tpTributacao><isIssRetido>2</isIssRetido><listaServicos><servico>"
      "<nrServicoItem>0</nrServicoItem><nrServicoSubItem>0</nrServicoSubItem><nrServico>123</nrServico>"
      "<vlServico>80.00</vlServico><vlAliquota>2.00</vlAliquota><vlBaseCalculo>80.00</vlBaseCalculo>"
      "<vlIssServico>1.60</vlIssServico><dsDiscriminacaoServico>Linha 1" + quebra + "Linha 2</dsDiscriminacaoServico>"
      "</servico></listaServicos><vlTotalRps>80.00</vlTotalRps><retencoes><vlPis>1.00</vlPis><vlIss>2.00</vlIss>"
      "</retencoes><vlDesconto>3.00</vlDesconto>";
  const struct {
    const char* nome;
    std::string xml;
    std::string numero;
    double liquido;
  } casos[] = {
      {"rps without net value", "<rps>" + rps + "</rps>", "", 80 - 1 - 2 - 3},
      {"list: its first nfs",
       "<listaNfs><nfs><nfse><nrNfse>61</nrNfse>" + rps + "</nfse></nfs><nfs><nfse><nrNfse>62</nrNfse>" + rps +
           "</nfse></nfs></listaNfs>",
       "61", 74},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    nfse.NotasFiscais().Clear();
    ASSERT_TRUE(nfse.NotasFiscais().LoadFromString(c.xml));
    ASSERT_EQ(nfse.NotasFiscais().Count(), 1);
    const TNFSe& n = nfse.NotasFiscais().Items(0)->NFSe();
    EXPECT_EQ(n.Numero, c.numero);
    EXPECT_EQ(n.IdentificacaoRps.Numero, "5");
    EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorLiquidoNfse, c.liquido);
    EXPECT_EQ(n.Servico.ItemListaServico, "00123");
    EXPECT_EQ(n.Servico.Discriminacao, "Linha 1\r\nLinha 2");
    EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorIss, 1.6);
  }
  // A taxation code the table does not know, or none, is refused.
  for (const std::string& tributacao : {std::string("<tpTributacao>16</tpTributacao>"), std::string()}) {
    std::string xml = "<rps>" + rps + "</rps>";
    xml = foundation::SubstituirTextoRapido(xml, "<tpTributacao>1</tpTributacao>", tributacao);
    nfse.NotasFiscais().Clear();
    const std::string texto = orvo::testing::ExceptionMessage([&] { nfse.NotasFiscais().LoadFromString(xml); });
    EXPECT_EQ(texto, "Valor string inválido para TnfseNaturezaOperacao: " +
                         std::string(tributacao.empty() ? "" : "16"));
  }
}

}  // namespace equiplano
}  // namespace
}  // namespace orvo::nfse::teste
