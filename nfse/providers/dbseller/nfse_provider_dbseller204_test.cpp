// DBSeller on ABRASF 2.04: the RPS with DBSeller's groups as the writer writes them (service,
// values, deductions, intermediary, event, foreign taker), its deduction codes, and the provider
// against a DBSeller city on the loopback service's client-certificate port: each operation's
// request ("e:<Operation>" with the message escaped in "xml", "e" bound to the table's namespace),
// the signed batch verified by the city, the services-provided query, DBSeller's own refusal and the
// services it does not offer.
#include "nfse/providers/dbseller/nfse_provider_dbseller204.h"

#include <gtest/gtest.h>

#include <functional>

#include "nfse/providers/nfse_abrasf1_membros_test_support.h"
#include "platform/rtl/date_time.h"

namespace orvo::nfse::teste {
namespace {
namespace dbseller204 {

using orvo::testing::LocalDoNameSpace;
using Mensagens = std::vector<std::pair<std::string, std::string>>;

const std::string kNsDBSeller204 = "http://nfse.dbseller.test/webservice/index";
const std::string kNsAbrasf = "http://www.abrasf.org.br/nfse.xsd";

// The operations of the service, their table keys and request elements.
struct OperacaoDBSeller204 {
  TMetodo metodo;
  const char* chave;
  const char* elemento;
};
const OperacaoDBSeller204 kOperacoesDBSeller204[] = {
    {TMetodo::tmRecepcionar, "Recepcionar", "e:RecepcionarLoteRps"},
    {TMetodo::tmConsultarLote, "ConsultarLote", "e:ConsultarLoteRps"},
    {TMetodo::tmConsultarNFSePorRps, "ConsultarNFSeRps", "e:ConsultarNfsePorRps"},
    {TMetodo::tmConsultarNFSePorFaixa, "ConsultarNFSePorFaixa", "e:ConsultarNfsePorFaixa"},
    {TMetodo::tmConsultarNFSeServicoPrestado, "ConsultarNFSeServicoPrestado", "e:ConsultarNfseServicoPrestado"},
    {TMetodo::tmConsultarNFSeServicoTomado, "ConsultarNFSeServicoTomado", "e:ConsultarNfseServicoTomado"},
    {TMetodo::tmCancelarNFSe, "CancelarNFSe", "e:CancelarNfse"},
    {TMetodo::tmSubstituirNFSe, "SubstituirNFSe", "e:SubstituirNfse"},
};

std::string ChamarDBSeller204(TOrvoNFSeXWebservice& c, TMetodo m, const std::string& msg) {
  switch (m) {
    case TMetodo::tmRecepcionar: return c.Recepcionar("", msg);
    case TMetodo::tmConsultarLote: return c.ConsultarLote("", msg);
    case TMetodo::tmConsultarNFSePorRps: return c.ConsultarNFSePorRps("", msg);
    case TMetodo::tmConsultarNFSePorFaixa: return c.ConsultarNFSePorFaixa("", msg);
    case TMetodo::tmConsultarNFSeServicoPrestado: return c.ConsultarNFSeServicoPrestado("", msg);
    case TMetodo::tmConsultarNFSeServicoTomado: return c.ConsultarNFSeServicoTomado("", msg);
    case TMetodo::tmCancelarNFSe: return c.Cancelar("", msg);
    case TMetodo::tmSubstituirNFSe: return c.SubstituirNFSe("", msg);
    default: throw std::logic_error("no DBSeller 2.04 operation");
  }
}

class DBSeller204NaPrefeitura : public MembroAbrasf1NaPrefeitura {
 protected:
  void PrepararDBSeller204(const std::string& ns = kNsDBSeller204) {
    Opcoes o;
    o.provedor = "DBSeller";
    o.versao = "2.04";
    o.outrasOperacoes = {"ConsultarNFSePorFaixa", "ConsultarNFSeServicoPrestado", "ConsultarNFSeServicoTomado",
                         "SubstituirNFSe"};
    o.extras = {{"HomNameSpace", ns}, {"ProNameSpace", ns}};
    Preparar(o);
  }
  TNFSe& Nota() {
    TNFSe& n = NovaNota("15");
    n.IBSCBS.cIndOp = "100301";
    n.IBSCBS.valores.trib.gIBSCBS.cClassTrib = "000001";
    return n;
  }
  std::string Rps(TNFSe& n, std::string* alertas = nullptr) { return DocumentoDoEscritor(nfse(), n, alertas); }
  // The request the client sent for the operation, the city answering `resposta` raw.
  orvo::testing::RecordedRequest EnviarDBSeller204(const OperacaoDBSeller204& op, const std::string& mensagem) {
    const std::string caminho = Caminho(op.chave);
    cidade.Servico.ClearRequests();
    cidade.ResponderCru(caminho, orvo::testing::RespostaCrua("text/xml", "<a>ok</a>"));
    ChamarDBSeller204(*Cliente(op.metodo), op.metodo, mensagem);
    const auto pedidos = cidade.Servico.Requests();
    if (pedidos.size() != 1) throw std::logic_error("expected one request");
    return pedidos[0];
  }
  void Oferecer(const OperacaoDBSeller204& o, bool assinada, const std::string& esquema,
                std::vector<PrefeituraDeTeste::Resposta> respostas) {
    OperacaoDaCidade op;
    op.caminho = Caminho(o.chave);
    op.elemento = o.elemento;
    op.localNameSpace = LocalDoNameSpace::NoEnvelope;
    op.nameSpace = kNsDBSeller204;
    op.carregador = {"xml", Embalagem::Escapado, ""};
    op.assinada = assinada;
    if (!esquema.empty())
      op.esquema = orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / "abrasf-2.04" / esquema;
    op.elementoResposta = std::string(o.elemento) + "Response";
    op.declaracaoResposta = "xmlns:e=\"" + kNsDBSeller204 + "\"";
    cidade.Oferecer(op, std::move(respostas));
  }
};

// ---- The RPS ------------------------------------------------------------------------------------

// The parts of the RPS each case of the note changes, and the alert it leaves.
TEST_F(DBSeller204NaPrefeitura, DBSellersGroupsAsEachCaseMakesThem) {
  struct Caso {
    const char* nome;
    std::function<void(TNFSe&)> ajustar;
    std::vector<const char*> presentes, ausentes;
    const char* alerta = nullptr;
  };
  const auto deducao = [](TNFSe& n) -> TDocDeducaoCollectionItem& { return *n.Servico.Valores.DocDeducao.New(); };
  const Caso casos[] = {
      {"a municipal NFS-e and an NF-e key as deduction documents",
       [&](TNFSe& n) {
         TDocDeducaoCollectionItem& a = deducao(n);
         a.tpDedRed = TtpDedRed::drAlimentacao;
         a.NFSeMun.cMunNFSeMun = "3550308";
         a.NFSeMun.nNFSeMun = "77";
         a.NFSeMun.cVerifNFSeMun = "AB12";
         a.fornec.Identificacao.CpfCnpj = "12345678000195";
         TDocDeducaoCollectionItem& b = deducao(n);
         b.tpDedRed = TtpDedRed::drOutrasDeducoes;
         b.chNFe = "35261211222333000181550010000000771000000772";
         b.nDocFisc = "77";
         b.fornec.Identificacao.Nif = "N-1";
       },
       {"<Deducao><TipoDeducao>5</TipoDeducao><IdentificacaoDocumentoDeducao><IdentificacaoNfse>"
        "<CodigoMunicipioGerador>3550308</CodigoMunicipioGerador><NumeroNfse>77</NumeroNfse>"
        "<CodigoVerificacao>AB12</CodigoVerificacao></IdentificacaoNfse></IdentificacaoDocumentoDeducao>"
        "<DadosFornecedor><IdentificacaoFornecedor><CpfCnpj><Cnpj>12345678000195</Cnpj></CpfCnpj>"
        "</IdentificacaoFornecedor></DadosFornecedor></Deducao>",
        "<Deducao><TipoDeducao>99</TipoDeducao><IdentificacaoDocumentoDeducao><IdentificacaoNfe><NumeroNfe>77"
        "</NumeroNfe><UfNfe>SP</UfNfe><ChaveAcessoNfe>35261211222333000181550010000000771000000772</ChaveAcessoNfe>"
        "</IdentificacaoNfe></IdentificacaoDocumentoDeducao><DadosFornecedor><FornecedorExterior><NifFornecedor>N-1"
        "</NifFornecedor><CodigoPais>0</CodigoPais></FornecedorExterior></DadosFornecedor></Deducao>"
        "</InfDeclaracaoPrestacaoServico>"},
       {}},
      {"another document, of a partner without a code",
       [&](TNFSe& n) { deducao(n).tpDedRed = TtpDedRed::drProfissionalParceiro; },
       {"<Deducao><IdentificacaoDocumentoDeducao><OutroDocumento><IdentificacaoDocumento></IdentificacaoDocumento>"
        "</OutroDocumento></IdentificacaoDocumentoDeducao>"},
       {"<TipoDeducao>"}},
      {"an intermediary abroad",
       [](TNFSe& n) {
         n.Intermediario.CodigoMunicipio = "9999999";
         n.Intermediario.Identificacao.Nif = "N-9";
         n.Intermediario.Endereco.CodigoPais = 1600;
         n.Intermediario.Endereco.CEP = "1000-100";
         n.Intermediario.Endereco.xMunicipio = "Lisboa";
         n.Intermediario.Contato.Email = "i@exemplo.pt";
       },
       {"<Cep>1000-100</Cep><NIF>N-9</NIF><cPais>1600</cPais><cEndPost>1000-100</cEndPost><xCidade>Lisboa</xCidade>"
        "<email>i@exemplo.pt</email></Intermediario>"},
       {"<xLgr>Rua"}},
      {"an intermediary at home",
       [](TNFSe& n) {
         n.Intermediario.Endereco.CEP = "01310100";
         n.Intermediario.Endereco.Endereco = "Rua B";
         n.Intermediario.Endereco.Numero = "5";
         n.Intermediario.Contato.Telefone = "1133334444";
       },
       {"<Cep>01310100</Cep><xLgr>Rua B</xLgr><nro>5</nro><fone>1133334444</fone></Intermediario>"},
       {"<NIF>"}},
      {"no intermediary without name or document", [](TNFSe& n) { n.Intermediario = {}; }, {}, {"<Intermediario>"}},
      {"the operation code from the service when the IBS/CBS one is blank",
       [](TNFSe& n) {
         n.IBSCBS.cIndOp = " ";
         n.Servico.INDOP = "030101";
       },
       {"<cIndOp>030101</cIndOp><cClassTrib>000001</cClassTrib>"},
       {}},
      {"no operation code at all",
       [](TNFSe& n) { n.IBSCBS.cIndOp.clear(); },
       {"<cIndOp></cIndOp>"},
       {},
       "cIndOp"},
      {"an event with a name and an id", [](TNFSe& n) {
         n.Servico.Evento.xNome = "Feira";
         n.Servico.Evento.idAtvEvt = "EV1";
       },
       {"</IncentivoFiscal><Evento><DescricaoEvento>Feira</DescricaoEvento></Evento>"},
       {"IdentificacaoEvento"}},
      {"an event by its id", [](TNFSe& n) { n.Servico.Evento.idAtvEvt = "EV1"; },
       {"<Evento><IdentificacaoEvento>EV1</IdentificacaoEvento></Evento>"}, {}},
      {"no event", [](TNFSe&) {}, {}, {"<Evento>"}},
      {"a taker in Argentina",
       [](TNFSe& n) {
         n.Tomador.Endereco.CodigoPais = 639;
         n.Tomador.Endereco.xMunicipio = "Buenos Aires";
       },
       {"<TomadorServico>", "<EnderecoExterior><CodigoPais>AR</CodigoPais><cEndPost>01310-100</cEndPost>"
                            "<xCidade>Buenos Aires</xCidade><xEstProvReg>SP</xEstProvReg><xLgr>Avenida Paulista"},
       {"<Endereco><Endereco>"}},
      {"a taker in Brazil has no country code",
       [](TNFSe&) {},
       {"<TomadorServico>", "<Endereco><Endereco>Avenida Paulista"},
       {"<EnderecoExterior>", "<Uf>SP</Uf><CodigoPais>"}},
      {"the PIS/COFINS situation of the national taxation",
       [](TNFSe& n) {
         n.Servico.Valores.tribFed.CST = TCST::cst01;
         n.Servico.Valores.tribFed.tpRetPisCofins = TtpRetPisCofins::trpcRetido;
       },
       {"<ValorCsll>10.00</ValorCsll><CSTPisCofins>01</CSTPisCofins><TpRetPisCofins>"},
       {}},
  };
  PrepararDBSeller204();
  for (const Caso& c : casos) {
    nfse().NotasFiscais().Clear();
    TNFSe& n = Nota();
    c.ajustar(n);
    std::string alertas;
    const std::string rps = Rps(n, &alertas);
    for (const char* p : c.presentes) EXPECT_NE(rps.find(p), std::string::npos) << c.nome << "\n" << rps;
    for (const char* a : c.ausentes) EXPECT_EQ(rps.find(a), std::string::npos) << c.nome << "\n" << rps;
    if (c.alerta) {
      EXPECT_NE(alertas.find(c.alerta), std::string::npos) << c.nome << ": " << alertas;
    }
  }
}

// A note of zeros still writes every value element but "vReceb"; without a PIS/COFINS situation
// neither situation element; with the service group off, "Servico" holds "Valores" alone.
TEST_F(DBSeller204NaPrefeitura, TheValuesOfANoteOfZeros) {
  PrepararDBSeller204();
  TNFSe& n = Nota();
  n.Servico.Valores = {};
  const std::string rps = Rps(n);
  EXPECT_NE(rps.find("<Valores><ValorServicos>0.00</ValorServicos><ValorDeducoes>0.00</ValorDeducoes>"
                     "<ValorPis>0.00</ValorPis><ValorCofins>0.00</ValorCofins><ValorInss>0.00</ValorInss>"
                     "<ValorIr>0.00</ValorIr><ValorCsll>0.00</ValorCsll><OutrasRetencoes>0.00</OutrasRetencoes>"
                     "<ValTotTributos>0.00</ValTotTributos><ValorIss>0.00</ValorIss><Aliquota>0.0000</Aliquota>"
                     "<DescontoIncondicionado>0.00</DescontoIncondicionado><DescontoCondicionado>0.00"
                     "</DescontoCondicionado></Valores>"),
            std::string::npos)
      << rps;
}

TEST_F(DBSeller204NaPrefeitura, TheDeductionCodes) {
  PrepararDBSeller204();
  IOrvoNFSeXProvider& p = *nfse().Provider();
  EXPECT_EQ(p.tpDedRedToStr(TtpDedRed::drAlimentacao), "5");
  EXPECT_EQ(p.tpDedRedToStr(TtpDedRed::drOutrasDeducoes), "99");
  EXPECT_EQ(p.tpDedRedToStr(TtpDedRed::drProfissionalParceiro), "");
  bool ok = false;
  EXPECT_EQ(p.StrTotpDedRed(ok, "2"), TtpDedRed::drSubEmpreitada);
  EXPECT_TRUE(ok);
  EXPECT_EQ(p.StrTotpDedRed(ok, "42"), TtpDedRed::drMateriais);
  EXPECT_FALSE(ok);
}

// ---- The provider and its city ---------------------------------------------------------------------

// Each operation: "e:<Operation>" bound on the envelope to the table's namespace, an empty SOAP
// action, the message escaped once inside "xml" (its "&amp;" arriving intact), no header.
TEST_F(DBSeller204NaPrefeitura, EachOperationsRequestAsTheCityReadsIt) {
  PrepararDBSeller204();
  for (const OperacaoDBSeller204& o : kOperacoesDBSeller204) {
    SCOPED_TRACE(o.chave);
    const auto pedido = EnviarDBSeller204(o, kMensagemDeTeste);
    const orvo::testing::PedidoGravado g = orvo::testing::LerPedido(pedido);
    EXPECT_EQ(g.elemento, o.elemento);
    EXPECT_EQ(g.localNameSpace, LocalDoNameSpace::NoEnvelope);
    EXPECT_EQ(g.soapAction, std::optional<std::string>(""));
    EXPECT_NE(pedido.body.find("xmlns:e=\"" + kNsDBSeller204 + "\""), std::string::npos) << pedido.body;
    EXPECT_NE(pedido.body.find("<xml>&lt;m q=&quot;]]&gt;&quot;&gt;A &amp;amp; B&lt;/m&gt;</xml>"), std::string::npos)
        << pedido.body;
    std::string motivo;
    EXPECT_EQ(orvo::testing::Desempacotar(pedido, {"xml", Embalagem::Escapado, ""}, motivo), kMensagemDeTeste);
    EXPECT_FALSE(g.sujeitoCertificado.empty());
  }
}

// A table without the namespace of "e": an envelope binding "e" to nothing is no XML the city can
// read, so the client is refused when it is made, naming the key the table lacks, and the send
// reports it with nothing sent.
TEST_F(DBSeller204NaPrefeitura, WithoutTheNamespaceOfTheTableNothingIsSent) {
  PrepararDBSeller204("");
  const std::string esperado =
      "Namespace do serviço não informado: a tabela de municípios não tem a chave \"HomNameSpace\" do município ";
  const std::string erro = orvo::testing::ExceptionMessage([&] { Cliente(kOperacoesDBSeller204[1].metodo); });
  EXPECT_EQ(erro.rfind(esperado, 0), 0u) << erro;
  Nota();
  nfse().Emitir("8", TmodoEnvio::meAutomatico, false);
  const Mensagens erros = Erros(nfse().WebService().Emite());
  ASSERT_EQ(erros.size(), 1u);
  EXPECT_EQ(erros[0].first, "X999");
  EXPECT_EQ(erros[0].second, "Erro de Conexão: " + erro);
  EXPECT_TRUE(cidade.NadaRecebido());
}

// The batch through the component: asynchronous, versao "2.04", the issuer in "Prestador", no Id,
// signed (reference URI "") and verified by the city; the protocol read back.
TEST_F(DBSeller204NaPrefeitura, TheSignedBatchReachesTheCity) {
  PrepararDBSeller204();
  Oferecer(kOperacoesDBSeller204[0], true, "",
           {[](const std::string&) {
             return "<EnviarLoteRpsResposta xmlns=\"" + kNsAbrasf +
                    "\"><NumeroLote>8</NumeroLote><DataRecebimento>2026-12-15T10:00:00</DataRecebimento>"
                    "<Protocolo>DB-8</Protocolo></EnviarLoteRpsResposta>";
           }});
  Nota();
  nfse().Emitir("8", TmodoEnvio::meAutomatico, false);
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(Erros(nfse().WebService().Emite()), Mensagens{});
  EXPECT_EQ(nfse().WebService().Emite().Protocolo, "DB-8");
  const auto mensagens = cidade.Mensagens(Caminho("Recepcionar"));
  ASSERT_EQ(mensagens.size(), 1u);
  EXPECT_NE(mensagens[0].find("<LoteRps versao=\"2.04\"><NumeroLote>8</NumeroLote><Prestador><CpfCnpj>"),
            std::string::npos)
      << mensagens[0];
  EXPECT_NE(mensagens[0].find("<Reference URI=\"\">"), std::string::npos) << mensagens[0];
}

// The services-provided query: "ConsultarNfseEnvio" inside, no "Pagina".
TEST_F(DBSeller204NaPrefeitura, TheServicesProvidedQuery) {
  PrepararDBSeller204();
  Oferecer(kOperacoesDBSeller204[4], false, "", {[](const std::string&) {
             return "<ConsultarNfseServicoPrestadoResposta xmlns=\"" + kNsAbrasf +
                    "\"><ListaMensagemRetorno><MensagemRetorno><Codigo>E1</Codigo><Mensagem>Nada</Mensagem>"
                    "</MensagemRetorno></ListaMensagemRetorno></ConsultarNfseServicoPrestadoResposta>";
           }});
  nfse().ConsultarNFSeServicoPrestadoPorNumero("701");
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  const auto mensagens = cidade.Mensagens(Caminho("ConsultarNFSeServicoPrestado"));
  ASSERT_EQ(mensagens.size(), 1u);
  EXPECT_EQ(mensagens[0].rfind("<ConsultarNfseServicoPrestadoEnvio xmlns=\"" + kNsAbrasf +
                                   "\"><ConsultarNfseEnvio><Prestador><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj>",
                               0),
            0u)
      << mensagens[0];
  EXPECT_NE(mensagens[0].find("<NumeroNfse>701</NumeroNfse></ConsultarNfseEnvio></ConsultarNfseServicoPrestadoEnvio>"),
            std::string::npos)
      << mensagens[0];
  EXPECT_EQ(mensagens[0].find("<Pagina>"), std::string::npos) << mensagens[0];
  EXPECT_EQ(Erros(nfse().WebService().ConsultaNFSe()),
            (Mensagens{{"E1", "Nada"}}));
}

// DBSeller's own refusal without the layout's list: one error from "ErroWebServiceResposta" (the
// layout's reading then misses the NFS-e list).
TEST_F(DBSeller204NaPrefeitura, DBSellersOwnRefusal) {
  PrepararDBSeller204();
  Oferecer(kOperacoesDBSeller204[1], false, "", {[](const std::string&) {
             return std::string("<ErroWebServiceResposta><CodigoErro>E99</CodigoErro><MensagemErro>Acesso negado"
                                "</MensagemErro></ErroWebServiceResposta>");
           }});
  nfse().ConsultarLoteRps("P1", "8");
  EXPECT_EQ(Erros(nfse().WebService().ConsultaLoteRps()),
            (Mensagens{{"E99", "Acesso negado"}}));
}

// The synchronous batch is a service DBSeller 2.04 does not offer: "X999" and nothing sent.
TEST_F(DBSeller204NaPrefeitura, TheSynchronousBatchIsNotOffered) {
  PrepararDBSeller204();
  Nota();
  nfse().Emitir("8", TmodoEnvio::meLoteSincrono, false);
  EXPECT_EQ(Erros(nfse().WebService().Emite()),
            (Mensagens{{"X999", "Erro de Conexão: Serviço Recepcionar Síncrono não implementado para este provedor."}}));
  EXPECT_TRUE(cidade.NadaRecebido());
}

}  // namespace dbseller204
}  // namespace
}  // namespace orvo::nfse::teste
