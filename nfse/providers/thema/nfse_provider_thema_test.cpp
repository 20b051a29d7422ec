// The Thema provider against a Thema city on the loopback service, the component reading a
// municipality table that names it: the limited and the full send chosen by the size of the batch
// in both batch modes, Thema's own synchronous batch (signed, checked against Thema's schema) and
// the NFS-e its reply returns, the unit and test sends the service does not offer, the writer's
// construction group, the cancellation confirmation and the natures of operation.
#include "nfse/providers/thema/nfse_provider_thema.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "dfe/xml/xml_document.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "nfse/providers/thema/cidade_thema_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace thema {

using orvo::testing::LocalDoNameSpace;

const std::string& kAbrasf1Thema = thema_cidade::kAbrasf1;

std::string CaminhoThema(const std::string& chave) { return "/Thema/" + chave; }

OperacaoDaCidade DaCidadeThema(const std::string& chave, const std::string& elemento) {
  return thema_cidade::DaCidade(CaminhoThema(chave), chave, elemento);
}

std::string CompNfseThema(const std::string& numero, const std::string& rps) {
  return CompNfseAbrasf1("", numero, rps, "11222333000181");
}

std::string RespostaEnvioThema(const std::string& conteudo) {
  return "<EnviarLoteRpsResposta xmlns=\"" + kAbrasf1Thema + "\">" + conteudo + "</EnviarLoteRpsResposta>";
}

using Erros = std::vector<std::pair<std::string, std::string>>;

class ThemaNaPrefeitura : public ::testing::Test {
 protected:
  ThemaNaPrefeitura() {
    TabelaMunicipal t;
    t.provedor = "Thema";
    t.codigoIBGE = "4314902";
    t.nome = "Porto Alegre";
    t.uf = "RS";
    for (const char* chave : {"Recepcionar", "RecepcionarSincrono", "ConsultarSituacao", "ConsultarLote",
                              "ConsultarNFSeRps", "ConsultarNFSe", "CancelarNFSe", "GerarNFSe"}) {
      t.homologacao[chave] = cidade.Url(CaminhoThema(chave));
      t.producao[chave] = cidade.Url(CaminhoThema(chave));
    }
    PrepararComponenteMunicipal(nfse, pasta.path(), GravarTabelaMunicipal(pasta.path() / "municipios.ini", t), 4314902,
                                "12345", dfe::TOrvoTipoAmbiente::taHomologacao,
                                orvo::testing::TestPkiDir() / "ca.pem", orvo::testing::TestPkiDir() / "company.pfx");
    Provedor().ConfigSchemas().Validar = false;  // the city checks Thema's schema
  }
  TOrvoNFSeProviderThema& Provedor() { return dynamic_cast<TOrvoNFSeProviderThema&>(*nfse.Provider()); }
  void AdicionarNotas(int quantas) {
    for (int i = 1; i <= quantas; ++i) {
      TNFSe& n = nfse.NotasFiscais().New()->NFSe();
      n.IdentificacaoRps.Numero = std::to_string(i);
      n.IdentificacaoRps.Serie = "A";
      n.DataEmissao = rtl::EncodeDateTime(2026, 12, 14, 10, 30, 0, 0);
      n.NaturezaOperacao = TnfseNaturezaOperacao::no51;
      n.OptanteSimplesNacional = TnfseSimNao::snNao;
      n.IncentivadorCultural = TnfseSimNao::snNao;
      n.Servico.Valores.ValorServicos = 1000;
      n.Servico.Valores.ValorIss = 50;
      n.Servico.Valores.Aliquota = 5;
      n.Servico.Valores.IssRetido = TnfseSituacaoTributaria::stNormal;
      n.Servico.ItemListaServico = "01.07";
      n.Servico.CodigoTributacaoMunicipio = "010701";
      n.Servico.Discriminacao = "Suporte mensal";
      n.Servico.CodigoMunicipio = "4314902";
      n.Prestador.IdentificacaoPrestador.CpfCnpj = "11222333000181";
      n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "12345";
      n.Tomador.IdentificacaoTomador.CpfCnpj = "12345678909";
      n.Tomador.RazaoSocial = "A & B Comercio";
    }
  }
  static Erros ErrosDe(const TNFSeWebserviceResponse& r) {
    Erros e;
    for (const TNFSeEventoCollectionItem* i : r.Erros) e.emplace_back(i->Codigo, i->Descricao);
    return e;
  }

  orvo::testing::TempDir pasta;
  PrefeituraDeTeste cidade;
  TOrvoNFSeX nfse;
};

// Up to three notes go through the limited operation, more through the full one, in the
// asynchronous and the synchronous mode alike; the action is "urn:" and the element.
TEST_F(ThemaNaPrefeitura, TheBatchSizeChoosesTheSendOperationInBothModes) {
  const struct {
    TmodoEnvio modo;
    const char* chave;
    int notas;
    const char* elemento;
  } casos[] = {
      {TmodoEnvio::meLoteAssincrono, "Recepcionar", 3, "recepcionarLoteRpsLimitado"},
      {TmodoEnvio::meLoteAssincrono, "Recepcionar", 4, "recepcionarLoteRps"},
      {TmodoEnvio::meLoteSincrono, "RecepcionarSincrono", 3, "recepcionarLoteRpsLimitado"},
      {TmodoEnvio::meLoteSincrono, "RecepcionarSincrono", 4, "recepcionarLoteRps"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.chave) + " " + std::to_string(c.notas));
    nfse.NotasFiscais().Clear();
    cidade.Servico.ClearRequests();
    AdicionarNotas(c.notas);
    const size_t antes = cidade.Mensagens(CaminhoThema(c.chave)).size();
    const int notas = c.notas;
    cidade.Oferecer(DaCidadeThema(c.chave, c.elemento), {[notas](const std::string&) {
                      std::string lista;
                      for (int i = 1; i <= notas; ++i) lista += CompNfseThema(std::to_string(700 + i), std::to_string(i));
                      return RespostaEnvioThema("<NumeroLote>12</NumeroLote><DataRecebimento>2026-12-14T10:31:00"
                                                "</DataRecebimento><Protocolo>P12</Protocolo><ListaNfse>" +
                                                lista + "</ListaNfse>");
                    }});
    cidade.Oferecer(DaCidadeThema("ConsultarSituacao", "consultarSituacaoLoteRps"), {[](const std::string&) {
                      return "<ConsultarSituacaoLoteRpsResposta xmlns=\"" + kAbrasf1Thema +
                             "\"><NumeroLote>12</NumeroLote><Situacao>2</Situacao></ConsultarSituacaoLoteRpsResposta>";
                    }});
    nfse.Emitir("12", c.modo, false);
    EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
    EXPECT_EQ(ErrosDe(nfse.WebService().Emite()), Erros{});
    const auto pedidos = cidade.Pedidos(CaminhoThema(c.chave));
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].soapAction, std::optional<std::string>(std::string("urn:") + c.elemento));
    const auto mensagens = cidade.Mensagens(CaminhoThema(c.chave));
    ASSERT_EQ(mensagens.size(), antes + 1);
    EXPECT_NE(mensagens.back().find("A &amp; B Comercio"), std::string::npos);
    if (c.modo == TmodoEnvio::meLoteSincrono) {
      EXPECT_EQ(mensagens.back().rfind("<EnviarLoteRpsEnvio xmlns=\"" + kAbrasf1Thema + "\"><LoteRps id=\"Lote_12\">", 0),
                0u)
          << mensagens.back();
      ASSERT_EQ(nfse.NotasFiscais().Count(), c.notas);
      for (int i = 0; i < c.notas; ++i)
        EXPECT_NE(nfse.NotasFiscais().Items(i)->XmlNfse().find("<Numero>" + std::to_string(701 + i) + "</Numero>"),
                  std::string::npos);
    } else {
      EXPECT_EQ(nfse.WebService().Emite().Protocolo, "P12");
    }
  }
}

// The synchronous, unit and test sends check only the count: nothing is built or sent beyond it.
TEST_F(ThemaNaPrefeitura, TheOwnBatchChecksOnlyTheCount) {
  Provedor().ConfigGeral().NumMaxRpsEnviar = 2;
  nfse.Emitir("", TmodoEnvio::meLoteSincrono, false);
  EXPECT_EQ(ErrosDe(nfse.WebService().Emite()), (Erros{{"X002", "Nenhum RPS adicionado ao componente."}}));
  AdicionarNotas(3);
  nfse.Emitir("", TmodoEnvio::meLoteSincrono, false);
  EXPECT_EQ(ErrosDe(nfse.WebService().Emite()),
            (Erros{{"X003", "Conjunto de RPS transmitidos (máximo de 2 RPS) excedido. Quantidade atual: 3"}}));
  EXPECT_TRUE(cidade.NadaRecebido());
}

// The unit and test sends build the batch, but the service offers neither.
TEST_F(ThemaNaPrefeitura, TheUnitAndTestSendsAreNotOffered) {
  const std::pair<TmodoEnvio, const char*> casos[] = {
      {TmodoEnvio::meUnitario, "Erro de Conexão: Serviço Gerar NFSe não implementado para este provedor."},
      {TmodoEnvio::meTeste, "Erro de Conexão: Serviço Teste Envio não implementado para este provedor."},
  };
  AdicionarNotas(1);
  for (const auto& [modo, texto] : casos) {
    SCOPED_TRACE(texto);
    nfse.Emitir("5", modo, false);
    EXPECT_EQ(ErrosDe(nfse.WebService().Emite()), (Erros{{"X999", texto}}));
    EXPECT_NE(nfse.WebService().Emite().ArquivoEnvio.find("<LoteRps id=\"Lote_5\">"), std::string::npos);
  }
  EXPECT_TRUE(cidade.NadaRecebido());
}

// The synchronous reply: the NFS-e list is required, a message in both lists is one error.
TEST_F(ThemaNaPrefeitura, TheSynchronousReplyIsReadOrRefused) {
  const std::string mensagem =
      "<MensagemRetorno><Codigo>E10</Codigo><Mensagem>RPS ja informado</Mensagem></MensagemRetorno>";
  const struct {
    const char* caso;
    std::string conteudo;
    Erros erros;
  } casos[] = {
      {"no list", "<Protocolo>P1</Protocolo>", {{"X202", "Lista de NFSe não encontrada! (ListaNfse)"}}},
      {"an empty list", "<ListaNfse/>", {{"X203", "Não foi retornado nenhuma NFSe."}}},
      {"the same message in both lists",
       "<ListaMensagemRetorno>" + mensagem + "</ListaMensagemRetorno><ListaMensagemRetornoLote>" + mensagem +
           "</ListaMensagemRetornoLote>",
       {{"E10", "RPS ja informado"}, {"X202", "Lista de NFSe não encontrada! (ListaNfse)"}}},
  };
  AdicionarNotas(1);
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    const std::string conteudo = c.conteudo;
    cidade.Oferecer(DaCidadeThema("RecepcionarSincrono", "recepcionarLoteRpsLimitado"),
                    {[conteudo](const std::string&) { return RespostaEnvioThema(conteudo); }});
    nfse.Emitir("9", TmodoEnvio::meLoteSincrono, false);
    EXPECT_EQ(ErrosDe(nfse.WebService().Emite()), c.erros);
    EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  }
}

// The cancellation goes signed where Thema's schema takes the signature (beside the request, after
// Pedido), and the city checks both the schema and the signature.
TEST_F(ThemaNaPrefeitura, TheCancellationIsSignedWhereThemasSchemaTakesIt) {
  cidade.Oferecer(DaCidadeThema("CancelarNFSe", "cancelarNfse"), {[](const std::string&) {
                    return "<CancelarNfseResposta xmlns=\"" + kAbrasf1Thema +
                           "\"><Cancelamento><Confirmacao><Pedido><InfPedidoCancelamento><IdentificacaoNfse><Numero>701"
                           "</Numero></IdentificacaoNfse><CodigoCancelamento>2</CodigoCancelamento>"
                           "</InfPedidoCancelamento></Pedido><DataHoraCancelamento>2026-12-15T09:00:00"
                           "</DataHoraCancelamento></Confirmacao></Cancelamento></CancelarNfseResposta>";
                  }});
  TInfCancelamento inf;
  inf.NumeroNFSe = "701";
  inf.CodCancelamento = "2";
  inf.CodMunicipio = 4314902;
  nfse.CancelarNFSe(inf);
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(ErrosDe(nfse.WebService().CancelaNFSe()), Erros{});
  const auto mensagens = cidade.Mensagens(CaminhoThema("CancelarNFSe"));
  ASSERT_EQ(mensagens.size(), 1u);
  EXPECT_NE(mensagens[0].find("</Pedido><Signature"), std::string::npos) << mensagens[0];
}

// ---- Writer, reader, confirmation, natures ---------------------------------------------------------------

TEST_F(ThemaNaPrefeitura, TheConstructionGroupIsThemas) {
  TNFSe n;
  n.IdentificacaoRps.Numero = "1";
  n.ConstrucaoCivil.CodigoObra = "123";
  std::string alertas;
  const std::string xml = DocumentoDoEscritor(nfse, n, &alertas);
  EXPECT_NE(xml.find("<ContrucaoCivil><CodigoObra>123</CodigoObra><Art></Art></ContrucaoCivil>"), std::string::npos)
      << xml;
  EXPECT_NE(alertas.find("Art"), std::string::npos) << alertas;
  EXPECT_NE(xml.find("<ValorPis>0.00</ValorPis>"), std::string::npos) << xml;

  TNFSe lida;
  auto leitor = Provedor().InstanciarLeitorXml(lida);
  leitor->Arquivo = xml;
  leitor->LerXml();
  EXPECT_EQ(lida.ConstrucaoCivil.CodigoObra, "123");

  TNFSe outra;
  auto leitor2 = Provedor().InstanciarLeitorXml(outra);
  leitor2->Arquivo = std::regex_replace(xml, std::regex("ContrucaoCivil"), "ConstrucaoCivil");
  leitor2->LerXml();
  EXPECT_EQ(outra.ConstrucaoCivil.CodigoObra, "");
}

TEST_F(ThemaNaPrefeitura, TheRateIsDividedUnlessTheCitySaysNot) {
  const std::pair<const char*, const char*> casos[] = {{"", "<Aliquota>0.0500</Aliquota>"},
                                                       {"NaoDividir100:", "<Aliquota>5.0000</Aliquota>"}};
  for (const auto& [params, esperado] : casos) {
    SCOPED_TRACE(params);
    Provedor().ConfigGeral().Params.Clear();
    Provedor().ConfigGeral().Params.SetAsString(params);
    TNFSe n;
    n.IdentificacaoRps.Numero = "1";
    n.Servico.Valores.Aliquota = 5;
    EXPECT_NE(DocumentoDoEscritor(nfse, n).find(esperado), std::string::npos);
  }
}

TEST_F(ThemaNaPrefeitura, OnlyTheCancellationDateConfirmsIt) {
  const struct {
    const char* caso;
    std::string grupo;
    const char* desc;
    bool sucesso;
  } casos[] = {
      {"with the date",
       "<NfseCancelamento><Confirmacao><DataHoraCancelamento>2026-12-15T09:00:00</DataHoraCancelamento>"
       "</Confirmacao></NfseCancelamento>",
       "Nota Cancelada", true},
      {"without the date", "<NfseCancelamento><Confirmacao/></NfseCancelamento>", "", false},
      {"with an empty date",
       "<NfseCancelamento><Confirmacao><DataHoraCancelamento/></Confirmacao></NfseCancelamento>", "", false},
      {"the layout's deeper form",
       "<NfseCancelamento><Confirmacao><InfConfirmacaoCancelamento><Sucesso>true</Sucesso><DataHora>"
       "2026-12-15T09:00:00</DataHora></InfConfirmacaoCancelamento></Confirmacao></NfseCancelamento>",
       "", false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    dfe::TOrvoXmlDocument doc;
    doc.LoadFromXml("<CompNfse>" + c.grupo + "</CompNfse>");
    TNFSeConsultaNFSeResponse r;
    r.DescSituacao = "antes";
    Provedor().LerConfirmacaoCancelamento(doc.Root(), r);
    EXPECT_EQ(r.DescSituacao, c.desc);
    EXPECT_EQ(r.SucessoCanc, c.sucesso);
  }
}

TEST_F(ThemaNaPrefeitura, ThemasNaturesOfOperation) {
  const std::pair<TnfseNaturezaOperacao, const char*> casos[] = {
      {TnfseNaturezaOperacao::no56, "5.6 - Isento"},
      {TnfseNaturezaOperacao::no59, "5.9 - "},
      {TnfseNaturezaOperacao::no66, "6.6 - Imune"},
      {TnfseNaturezaOperacao::no72, "7.2 - Não tributável"},
  };
  for (const auto& [natureza, texto] : casos) EXPECT_EQ(Provedor().NaturezaOperacaoDescricao(natureza), texto);
  TOrvoNFSeProviderABRASFv1& base = Provedor();
  EXPECT_EQ(Provedor().NaturezaOperacaoDescricao(TnfseNaturezaOperacao::no1),
            base.TOrvoNFSeProviderABRASFv1::NaturezaOperacaoDescricao(TnfseNaturezaOperacao::no1));
}

TEST(ThemaNoGerenciador, EveryVersionGivesTheThemaProvider) {
  ConferirProvedorEmTodasAsVersoes<TOrvoNFSeProviderThema>(TnfseProvedor::proThema);
}

}  // namespace thema
}  // namespace
}  // namespace orvo::nfse::teste
