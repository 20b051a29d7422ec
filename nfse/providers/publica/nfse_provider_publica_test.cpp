// Publica: the RPS with Publica's groups as the writer writes them and as the reader reads them
// back (XML and INI), and the provider against a Publica city on the loopback service's plain TLS
// port (no client certificate on the connection; the shop's certificate signs): the batch,
// the unit send, the queries and the cancellation as the city reads them (message in CDATA in
// "XML", checked against Publica's schema, every signature verified), the replies, and the checks
// that stop a request before anything is sent.
#include "nfse/providers/publica/nfse_provider_publica.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>

#include "nfse/providers/nfse_abrasf1_membros_test_support.h"
#include "nfse/providers/publica/cidade_publica_test_support.h"
#include "platform/rtl/date_time.h"

namespace orvo::nfse::teste {
namespace {
namespace publica {

using orvo::testing::LocalDoNameSpace;
using Mensagens = std::vector<std::pair<std::string, std::string>>;

const std::string kNs = kPublicaNameSpace;

class PublicaNaPrefeitura : public MembroAbrasf1NaPrefeitura {
 protected:
  void PrepararPublica(const std::string& params = "") {
    Opcoes o;
    o.provedor = "Publica";
    o.semCertificado = true;
    o.params = params;
    o.esquemas = "Publica";
    o.outrasOperacoes = {"GerarNFSe"};
    Preparar(o);
    // The program's folder gives Publica's schema the name "nfse.xsd"; here the shared file is
    // named as it is published.
    Provedor().UsarSchemaUnico("schema_nfse_v03.xsd");
  }
  // The operation as the Publica city offers it: "ns2:<Operation>" bound to its service namespace
  // on the envelope, the message in CDATA in "XML", valid by Publica's schema (but for the
  // cancellation, which its published schema predates: it is pinned by its text), its signatures
  // verified when `assinada`; the answer escaped in "return".
  void Oferecer(const std::string& chave, const std::string& operacao, bool assinada,
                std::vector<PrefeituraDeTeste::Resposta> respostas) {
    cidade.Oferecer(publica_cidade::DaCidade(Caminho(chave), chave, operacao, assinada,
                                             PastaEsquemas() / "schema_nfse_v03.xsd"),
                    std::move(respostas));
  }
  static PrefeituraDeTeste::Resposta Responder(const std::string& AElemento, const std::string& AConteudo) {
    return [=](const std::string&) { return RespostaAbrasf1(AElemento, kNs, kNs, AConteudo); };
  }
  // A note Publica's schema takes: the layout's fields without the groups its schema predates.
  TNFSe& NotaPublica(const std::string& ANumero = "15") {
    TNFSe& n = NovaNota(ANumero);
    n.IBSCBS = {};
    n.Intermediario = {};
    n.ConstrucaoCivil = {};
    n.Servico.Valores.tribFed = {};
    n.Servico.Valores.tribMun = {};
    n.Servico.comExt = {};
    n.Servico.CodigoNBS.clear();
    n.Servico.CodigoMunicipioLocalPrestacao = 0;
    n.Servico.Valores.UnidadeServico.clear();
    n.Prestador.Endereco.CodigoPais = 0;
    n.Tomador.Endereco.xMunicipio.clear();
    n.CondicaoPagamento = {};
    return n;
  }
  std::string Rps(TNFSe& ANota, std::string* AAlertas = nullptr) { return DocumentoDoEscritor(nfse(), ANota, AAlertas); }
  std::string Mensagem(const std::string& chave) {
    const auto m = cidade.Mensagens(Caminho(chave));
    if (m.size() != 1) throw std::logic_error("expected one message at " + Caminho(chave));
    return m[0];
  }
  void ConsultarNFSe(const std::function<void(TInfConsultaNFSe&)>& APreencher) {
    TNFSeConsultaNFSeResponse& r = nfse().WebService().ConsultaNFSe();
    r.Clear();
    r.InfConsultaNFSe.tpRetorno = TtpRetorno::trXml;
    APreencher(r.InfConsultaNFSe);
    nfse().ConsultarNFSe();
  }
  TInfCancelamento Cancelamento() {
    TInfCancelamento inf;
    inf.NumeroNFSe = "123";
    inf.CodCancelamento = "2";
    inf.MotCancelamento = "Erro de digitação <&>";
    inf.CodVerificacao = "AB&1";
    inf.DataEmissaoNFSe = rtl::EncodeDate(2024, 5, 6);
    return inf;
  }
};

// ---- The RPS ------------------------------------------------------------------------------------

TEST_F(PublicaNaPrefeitura, TheRateIsAFractionUnlessTheCitySaysNaoDividir100) {
  for (const auto& [params, aliquota] : {std::pair{"", "<Aliquota>0.0500</Aliquota>"},
                                         std::pair{"NaoDividir100:", "<Aliquota>5.0000</Aliquota>"}}) {
    PrepararPublica(params);
    TNFSe& n = NotaPublica();
    n.Servico.Valores.Aliquota = 5;
    const std::string rps = Rps(n);
    EXPECT_NE(rps.find(aliquota), std::string::npos) << params << "\n" << rps;
    EXPECT_NE(rps.find("<InfRps id=\"Rps_15B\">"), std::string::npos) << rps;
    EXPECT_EQ(rps.find("<CodigoCnae>"), std::string::npos) << rps;
    EXPECT_EQ(rps.find("<CodigoTributacaoMunicipio>"), std::string::npos) << rps;
  }
}

// The parts of the RPS each case of the note changes, and the alert it leaves.
TEST_F(PublicaNaPrefeitura, PublicasGroupsAsEachCaseMakesThem) {
  struct Caso {
    const char* nome;
    std::function<void(TNFSe&)> ajustar;
    std::vector<const char*> presentes, ausentes;
    const char* alerta = nullptr;
  };
  const auto destinatario = [](const char* documento, const char* nif) {
    return [=](TNFSe& n) {
      n.IBSCBS.dest.xNome = "Filial";
      n.IBSCBS.dest.CNPJCPF = documento;
      n.IBSCBS.dest.NIF = nif;
    };
  };
  const Caso casos[] = {
      {"a recipient's CPF", destinatario("123.456.789-09", ""),
       {"<Destinatario><TipoDestinatario>1</TipoDestinatario><Identificacao>123.456.789-09</Identificacao>"
        "<Nome>Filial</Nome></Destinatario>"},
       {}},
      {"a recipient's CNPJ", destinatario("12345678000195", ""), {"<TipoDestinatario>2</TipoDestinatario>"}, {}},
      {"a recipient's NIF, whatever the document", destinatario("12345678000195", "N-77"),
       {"<TipoDestinatario>3</TipoDestinatario><Identificacao>12345678000195</Identificacao>"},
       {}},
      {"a recipient with neither", destinatario("", ""),
       {"<Destinatario><TipoDestinatario>0</TipoDestinatario><Nome>Filial</Nome>"},
       {}},
      {"a recipient without a name is none", [](TNFSe& n) { n.IBSCBS.dest.CNPJCPF = "12345678000195"; }, {},
       {"<Destinatario>"}},
      {"a recipient's address with its postal code",
       [&](TNFSe& n) {
         destinatario("12345678000195", "")(n);
         n.IBSCBS.dest.ender.endNac.CEP = "01310100";
         n.IBSCBS.dest.ender.endNac.cMun = 3550308;
         n.IBSCBS.dest.ender.xLgr = "Av. Paulista";
       },
       {"<Email>", "<Endereco><Cep>01310100</Cep><Logradouro>Av. Paulista</Logradouro>"
                   "<CodigoMunicipio>3550308</CodigoMunicipio></Endereco></Destinatario>"},
       {}},
      {"a property abroad",
       [](TNFSe& n) {
         n.IBSCBS.imovel.ender.endExt.cEndPost = "1000-100";
         n.IBSCBS.imovel.ender.endExt.cPais = 1600;
       },
       {"<Imovel><TipoImovel>2</TipoImovel><Endereco><CodigoPais>1600</CodigoPais></Endereco></Imovel>"},
       {}},
      {"a property at home",
       [](TNFSe& n) {
         n.IBSCBS.imovel.cCIB = "CIB12345";
         n.IBSCBS.imovel.inscImobFisc = "IM-9";
       },
       {"<Imovel><TipoImovel>1</TipoImovel><InscImob>IM-9</InscImob><CIB>CIB12345</CIB></Imovel>"},
       {}},
      {"eleven instalments are all written",
       [](TNFSe& n) {
         for (int i = 1; i <= 11; ++i) {
           TParcelasCollectionItem& p = *n.CondicaoPagamento.Parcelas.New();
           p.Parcela = std::to_string(i);
           p.Valor = 10;
           p.DataVencimento = rtl::EncodeDate(2027, 1, i);
         }
       },
       {"<Parcela>11</Parcela><Valor>10.00</Valor><DataVencimento>2027-01-11</DataVencimento></Parcelas>"
        "</CondicaoPagamento>"},
       {},
       "Número de ocorrências maior que o máximo permitido - Máximo 10"},
      {"CST 04 at zero writes both rates",
       [](TNFSe& n) { n.Servico.Valores.tribFed.CST = TCST::cst04; },
       {"<TributosFederais><PisCofins><CST>04</CST><PercentualAliquotaPis>0.00</PercentualAliquotaPis>"
        "<PercentualAliquotaCofins>0.00</PercentualAliquotaCofins><TipoRetencaoPisCofins>"},
       {}},
      {"CST 01 at zero writes the situation alone",
       [](TNFSe& n) { n.Servico.Valores.tribFed.CST = TCST::cst01; },
       {"<TributosFederais><PisCofins><CST>01</CST></PisCofins></TributosFederais>"},
       {}},
      {"a withheld IRRF without a situation", [](TNFSe& n) { n.Servico.Valores.tribFed.vRetIRRF = 15; },
       {"<TributosFederais></TributosFederais>"}, {"<PisCofins>"}},
      {"an immune service",
       [](TNFSe& n) {
         n.Servico.Valores.tribMun.tribISSQN = TtribISSQN::tiImunidade;
         n.Servico.Valores.tribMun.tpImunidade = TtpImunidade::timTemplos;
       },
       {"<tribMun><tpImunidade>"},
       {"<TributosFederais>"}},
      {"foreign trade without a currency is none", [](TNFSe& n) { n.Servico.comExt.vServMoeda = 10; }, {},
       {"<comExt>"}},
      {"foreign trade in reais, the currency as its ISO code",
       [](TNFSe& n) {
         n.Servico.comExt.tpMoeda = 790;
         n.Servico.comExt.vServMoeda = 99.5;
       },
       {"<comExt><mdPrestacao>", "<tpMoeda>986</tpMoeda><vServMoeda>99.50</vServMoeda>"},
       {}},
      {"a taker abroad: the country after the postal code, the municipality's name last",
       [](TNFSe& n) {
         n.Tomador.Endereco.CodigoMunicipio = "9999999";
         n.Tomador.Endereco.CodigoPais = 1600;
         n.Tomador.Endereco.xMunicipio = "Lisboa";
       },
       {"<Cep>", "</Cep><CodigoPais>1600</CodigoPais><Municipio>Lisboa</Municipio></Endereco>"},
       {}},
      {"a work of kind 1 with its street twice",
       [](TNFSe& n) {
         n.ConstrucaoCivil.Tipo = 1;
         n.ConstrucaoCivil.Art = "ART-1";
         n.ConstrucaoCivil.Endereco.Endereco = "Rua da Obra";
         n.ConstrucaoCivil.Endereco.CEP = "88000000";
         n.ConstrucaoCivil.inscImobFisc = "CIB-7";
       },
       {"<ConstrucaoCivil><TipoIdentificacaoObra>1</TipoIdentificacaoObra><Art>ART-1</Art><EnderecoCompleto>"
        "<Cep>88000000</Cep><Logradouro>Rua da Obra</Logradouro>",
        "</EnderecoCompleto><Endereco>Rua da Obra</Endereco><Cib>CIB-7</Cib></ConstrucaoCivil>"},
       {}},
      {"a work of kind 2 by its code",
       [](TNFSe& n) {
         n.ConstrucaoCivil.Tipo = 2;
         n.ConstrucaoCivil.CodigoObra = "OB-3";
       },
       {"<ConstrucaoCivil><TipoIdentificacaoObra>2</TipoIdentificacaoObra><CodigoObra>OB-3</CodigoObra>"
        "</ConstrucaoCivil>"},
       {}},
      {"a work of no kind is none", [](TNFSe& n) { n.ConstrucaoCivil.CodigoObra = "OB-3"; }, {}, {"<ConstrucaoCivil>"}},
  };
  PrepararPublica();
  for (const Caso& c : casos) {
    nfse().NotasFiscais().Clear();
    TNFSe& n = NotaPublica();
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

// The instalments and the construction work read back from the RPS, the instalments from the INI
// sections up to the first missing one (a missing due date is now).
TEST_F(PublicaNaPrefeitura, InstalmentsAndWorkReadBack) {
  PrepararPublica();
  TNFSe& n = NotaPublica();
  for (int i = 1; i <= 2; ++i) {
    TParcelasCollectionItem& p = *n.CondicaoPagamento.Parcelas.New();
    p.Parcela = std::to_string(i);
    p.Valor = 100.5 * i;
    p.DataVencimento = rtl::EncodeDate(2027, i, 10);
  }
  n.ConstrucaoCivil.Tipo = 1;
  n.ConstrucaoCivil.Art = "ART-1";
  n.ConstrucaoCivil.Endereco.Endereco = "Rua da Obra";
  n.ConstrucaoCivil.Endereco.CEP = "88000000";
  n.ConstrucaoCivil.Endereco.UF = "SC";
  n.ConstrucaoCivil.Endereco.CodigoPais = 1058;
  n.ConstrucaoCivil.inscImobFisc = "CIB-7";
  const std::string xml = Rps(n);
  nfse().NotasFiscais().Clear();
  ASSERT_TRUE(nfse().NotasFiscais().LoadFromString(xml));
  const TNFSe& lida = nfse().NotasFiscais().Items(0)->NFSe();
  ASSERT_EQ(lida.CondicaoPagamento.Parcelas.Count(), 2);
  EXPECT_EQ(lida.CondicaoPagamento.Parcelas.Items(1)->Parcela, "2");
  EXPECT_DOUBLE_EQ(lida.CondicaoPagamento.Parcelas.Items(1)->Valor, 201);
  EXPECT_EQ(lida.CondicaoPagamento.Parcelas.Items(1)->DataVencimento, rtl::EncodeDate(2027, 2, 10));
  EXPECT_EQ(lida.ConstrucaoCivil.Tipo, 1);
  EXPECT_EQ(lida.ConstrucaoCivil.Art, "ART-1");
  EXPECT_EQ(lida.ConstrucaoCivil.Endereco.Endereco, "Rua da Obra");
  EXPECT_EQ(lida.ConstrucaoCivil.Endereco.CEP, "88000000");
  EXPECT_EQ(lida.ConstrucaoCivil.Endereco.UF, "SC");
  EXPECT_EQ(lida.ConstrucaoCivil.Endereco.CodigoPais, 1058);
  EXPECT_EQ(lida.ConstrucaoCivil.inscImobFisc, "CIB-7");

  const rtl::TDateTime agora = rtl::EncodeDateTime(2026, 12, 15, 9, 30, 0, 0);
  const auto relogio = rtl::SetLocalClock([agora] { return agora; });
  nfse().NotasFiscais().Clear();
  const bool lido = nfse().NotasFiscais().LoadFromIni(
      "[IdentificacaoRps]\nNumero=9\nSerie=A\nTipo=1\n"
      "[Parcelas01]\nParcela=1\nDataVencimento=10/01/2027\nValor=10,50\n"
      "[Parcelas02]\nParcela=2\nValor=20,00\n"
      "[Parcelas04]\nParcela=4\nDataVencimento=10/04/2027\nValor=40,00\n");
  rtl::SetLocalClock(relogio);
  ASSERT_TRUE(lido);
  const TParcelasCollection& ini = nfse().NotasFiscais().Items(0)->NFSe().CondicaoPagamento.Parcelas;
  ASSERT_EQ(ini.Count(), 2);
  EXPECT_EQ(ini.Items(0)->DataVencimento, rtl::EncodeDate(2027, 1, 10));
  EXPECT_DOUBLE_EQ(ini.Items(0)->Valor, 10.5);
  EXPECT_EQ(ini.Items(1)->DataVencimento, agora);
}

TEST_F(PublicaNaPrefeitura, TheDescriptionOfNature511) {
  PrepararPublica();
  EXPECT_EQ(Provedor().NaturezaOperacaoDescricao(TnfseNaturezaOperacao::no511),
            "511 - ISS devido para outro município (Simples Nacional)");
  EXPECT_EQ(Provedor().NaturezaOperacaoDescricao(TnfseNaturezaOperacao::no1),
            Provedor().TOrvoNFSeXProvider::NaturezaOperacaoDescricao(TnfseNaturezaOperacao::no1));
}

// ---- The provider and its city ---------------------------------------------------------------------

// The batch: "LoteRps" id "Lote_<n>" and versao "1.00" in Publica's namespace, each RPS and the
// batch signed with "id" and verified by the city, the message valid by Publica's schema.
TEST_F(PublicaNaPrefeitura, TheSignedBatchReachesTheCityValid) {
  PrepararPublica();
  Oferecer("Recepcionar", "RecepcionarLoteRps", true,
           {Responder("EnviarLoteRpsResposta", "<ns3:NumeroLote>8</ns3:NumeroLote>"
                                               "<ns3:DataRecebimento>2026-12-15T10:00:00</ns3:DataRecebimento>"
                                               "<ns3:Protocolo>P-8</ns3:Protocolo>")});
  NotaPublica();
  nfse().Emitir("8", TmodoEnvio::meLoteAssincrono, false);
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(Erros(nfse().WebService().Emite()), Mensagens{});
  EXPECT_EQ(nfse().WebService().Emite().Protocolo, "P-8");
  const std::string m = Mensagem("Recepcionar");
  EXPECT_EQ(m.rfind("<EnviarLoteRpsEnvio xmlns=\"" + kNs + "\"><LoteRps id=\"Lote_8\" versao=\"1.00\"><NumeroLote>8",
                    0),
            0u)
      << m;
  EXPECT_NE(m.find("<InfRps id=\"Rps_15B\">"), std::string::npos) << m;
  const auto pedidos = cidade.Pedidos(Caminho("Recepcionar"));
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].sujeitoCertificado, "");
  EXPECT_EQ(pedidos[0].soapAction, std::optional<std::string>(""));
}

// The unit send: more notes than it takes is "X003" and nothing is sent; one note goes as the
// unprefixed "GerarNfseEnvio" signed at its "Rps"; the NFS-e of the reply is kept in its note.
TEST_F(PublicaNaPrefeitura, TheUnitSend) {
  PrepararPublica();
  Provedor().ConfigGeral().NumMaxRpsGerar = 1;
  NotaPublica("15");
  NotaPublica("16");
  nfse().Emitir("1", TmodoEnvio::meUnitario, false);
  EXPECT_EQ(Erros(nfse().WebService().Emite()),
            (Mensagens{{"X003", "Conjunto de RPS transmitidos (máximo de 1 RPS) excedido. Quantidade atual: 2"}}));
  EXPECT_TRUE(cidade.NadaRecebido());

  nfse().NotasFiscais().Clear();
  NotaPublica("15");
  Oferecer("GerarNFSe", "GerarNfse", true,
           {Responder("GerarNfseResposta",
                      "<ns3:ListaNfse>" + CompNfseAbrasf1("ns3:", "701", "15", "11222333000181") + "</ns3:ListaNfse>")});
  nfse().Emitir("1", TmodoEnvio::meUnitario, false);
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(Erros(nfse().WebService().Emite()), Mensagens{});
  EXPECT_TRUE(nfse().WebService().Emite().Sucesso);
  EXPECT_EQ(nfse().NotasFiscais().Items(0)->NFSe().Numero, "701");
  const std::string m = Mensagem("GerarNFSe");
  EXPECT_EQ(m.rfind("<GerarNfseEnvio xmlns=\"" + kNs + "\"><Rps><InfRps id=\"Rps_15B\">", 0), 0u) << m;
  EXPECT_NE(m.find("</InfRps><Signature"), std::string::npos) << m;
}

// The unit send's replies that carry no NFS-e, and a message both lists give read once.
TEST_F(PublicaNaPrefeitura, UnitRepliesWithoutANfse) {
  struct Caso {
    const char* nome;
    std::string conteudo;
    Mensagens erros;
  };
  const Caso casos[] = {
      {"an empty list", "<ns3:ListaNfse></ns3:ListaNfse>", {{"X203", "Não foi retornado nenhuma NFSe."}}},
      {"no list", "<ns3:Protocolo>1</ns3:Protocolo>", {{"X202", "Lista de NFSe não encontrada! (ListaNfse)"}}},
      {"the city's refusal in the batch list",
       "<ns3:ListaMensagemRetornoLote><ns3:MensagemRetorno><ns3:Codigo>E10</ns3:Codigo><ns3:Mensagem>RPS ja "
       "informado</ns3:Mensagem></ns3:MensagemRetorno></ns3:ListaMensagemRetornoLote><ns3:ListaNfse>"
       "</ns3:ListaNfse>",
       {{"E10", "RPS ja informado"}, {"X203", "Não foi retornado nenhuma NFSe."}}},
  };
  PrepararPublica();
  for (const Caso& c : casos) {
    nfse().NotasFiscais().Clear();
    NotaPublica("15");
    Oferecer("GerarNFSe", "GerarNfse", true, {Responder("GerarNfseResposta", c.conteudo)});
    nfse().Emitir("1", TmodoEnvio::meUnitario, false);
    EXPECT_EQ(Erros(nfse().WebService().Emite()), c.erros) << c.nome;
    EXPECT_FALSE(nfse().WebService().Emite().Sucesso) << c.nome;
  }
}

// The NFS-e query: always the range message with 15-digit numbers (left in the query) and the
// issuer's CNPJ in digits (configured with its punctuation), signed after "Prestador" for a query
// by number and for a range alike (Publica's schema requires the signature); any other kind "X001"
// with nothing sent.
TEST_F(PublicaNaPrefeitura, TheRangeQuery) {
  PrepararPublica();
  const std::string faixa = "<ns3:ListaNfse>" + CompNfseAbrasf1("ns3:", "5", "", "11222333000181") + "</ns3:ListaNfse>";
  Oferecer("ConsultarNFSe", "ConsultarNfseFaixa", true, {Responder("ConsultarNfseFaixaResposta", faixa)});
  ConsultarNFSe([](TInfConsultaNFSe& i) {
    i.tpConsulta = TtpConsulta::tcPorFaixa;
    i.NumeroIniNFSe = "5";
    i.NumeroFinNFSe = "9";
  });
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  const std::string m = Mensagem("ConsultarNFSe");
  EXPECT_EQ(m.substr(0, m.find("<Signature")) + m.substr(m.find("</Signature>") + 12),
            "<ConsultarNfseFaixaEnvio xmlns=\"" + kNs +
                "\"><Prestador><Cnpj>11222333000181</Cnpj><InscricaoMunicipal>123456</InscricaoMunicipal>"
                "</Prestador><Faixa><NumeroNfseInicial>000000000000005</NumeroNfseInicial>"
                "<NumeroNfseFinal>000000000000009</NumeroNfseFinal></Faixa></ConsultarNfseFaixaEnvio>");
  EXPECT_NE(m.find("</Prestador><Signature"), std::string::npos) << m;
  EXPECT_EQ(nfse().WebService().ConsultaNFSe().InfConsultaNFSe.NumeroIniNFSe, "000000000000005");
  EXPECT_EQ(nfse().WebService().ConsultaNFSe().InfConsultaNFSe.NumeroFinNFSe, "000000000000009");

  cidade.Servico.ClearRequests();
  Oferecer("ConsultarNFSe", "ConsultarNfseFaixa", true, {Responder("ConsultarNfseFaixaResposta", faixa)});
  ConsultarNFSe([](TInfConsultaNFSe& i) {
    i.tpConsulta = TtpConsulta::tcPorNumero;
    i.NumeroIniNFSe = "5";
  });
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  const auto mensagens = cidade.Mensagens(Caminho("ConsultarNFSe"));
  ASSERT_EQ(mensagens.size(), 2u);
  EXPECT_NE(mensagens[1].find("</Prestador><Signature"), std::string::npos) << mensagens[1];
  EXPECT_NE(mensagens[1].find("<NumeroNfseFinal>000000000000000</NumeroNfseFinal></Faixa></ConsultarNfseFaixaEnvio>"),
            std::string::npos)
      << mensagens[1];

  cidade.Servico.ClearRequests();
  ConsultarNFSe([](TInfConsultaNFSe& i) { i.tpConsulta = TtpConsulta::tcServicoTomado; });
  EXPECT_EQ(Erros(nfse().WebService().ConsultaNFSe()), (Mensagens{{"X001", "Serviço não implementado pelo Provedor."}}));
  EXPECT_TRUE(cidade.NadaRecebido());
}

// The cancellation: the number padded and rebuilt from the issue year, Id "CANC" + the padded
// number, the verification code and the motive escaped; the CDATA starts with the XML
// declaration; the signature verified by the city.
TEST_F(PublicaNaPrefeitura, TheCancellationAsTheCityReadsIt) {
  PrepararPublica();
  Oferecer("CancelarNFSe", "CancelarNfse", true, {[](const std::string& m) {
             const std::string pedido = m.substr(m.find("<Pedido"), m.find("</Pedido>") + 9 - m.find("<Pedido"));
             return CancelamentoAbrasf1(kNs, kNs, pedido, "2026-12-15T10:00:00");
           }});
  TInfCancelamento inf = Cancelamento();
  nfse().CancelarNFSe(inf);
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(Erros(nfse().WebService().CancelaNFSe()), Mensagens{});
  EXPECT_TRUE(nfse().WebService().CancelaNFSe().Sucesso);
  const std::string m = Mensagem("CancelarNFSe");
  EXPECT_EQ(m.substr(0, m.find("<Signature")),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><CancelarNfseEnvio xmlns=\"" + kNs +
                "\"><Pedido><InfPedidoCancelamento id=\"CANC000000000000123\"><IdentificacaoNfse>"
                "<Numero>202400000000123</Numero><Cnpj>11222333000181</Cnpj>"
                "<InscricaoMunicipal>123456</InscricaoMunicipal><CodigoMunicipio>3550308</CodigoMunicipio>"
                "<CodigoVerificacao>AB&amp;1</CodigoVerificacao></IdentificacaoNfse>"
                "<CodigoCancelamento>2</CodigoCancelamento><MotivoCancelamento>Erro de digitacao &lt;&amp;&gt;"
                "</MotivoCancelamento></InfPedidoCancelamento>");
  const std::string corpo = cidade.Servico.Requests().at(0).body;
  EXPECT_NE(corpo.find("<XML><![CDATA[<?xml version=\"1.0\" encoding=\"UTF-8\"?><CancelarNfseEnvio"),
            std::string::npos)
      << corpo;
}

// Each check stops the cancellation before anything is sent.
TEST_F(PublicaNaPrefeitura, AnIncompleteCancellationSendsNothing) {
  struct Caso {
    std::function<void(TInfCancelamento&)> ajustar;
    Mensagens erros;
  };
  const Caso casos[] = {
      {[](TInfCancelamento& i) { i.NumeroNFSe.clear(); }, {{"X108", "Número da NFSe não informado."}}},
      {[](TInfCancelamento& i) { i.NumeroNFSe = "12A"; }, {{"X108", "Número da NFSe não informado."}}},
      {[](TInfCancelamento& i) { i.DataEmissaoNFSe = 0; }, {{"X122", "Data Emissão da NFSe não informada."}}},
      {[](TInfCancelamento& i) { i.CodCancelamento.clear(); }, {{"X109", "Código de Cancelamento não informado."}}},
      {[](TInfCancelamento& i) { i.MotCancelamento.clear(); }, {{"X110", "Motivo do Cancelamento não informado."}}},
  };
  PrepararPublica();
  // The component's NFS-e query after a cancellation is not what this test looks at.
  nfse().Configuracoes().Geral().ConsultaAposCancelar = false;
  for (const Caso& c : casos) {
    TInfCancelamento inf = Cancelamento();
    c.ajustar(inf);
    nfse().CancelarNFSe(inf);
    EXPECT_EQ(Erros(nfse().WebService().CancelaNFSe()), c.erros);
  }
  EXPECT_TRUE(cidade.NadaRecebido());
}

// The query by RPS: a cancelled NFS-e under "tcCompNfse" says so, its issue date last; the link
// with "&amp;" kept with "&"; the messages do not stop the reading.
TEST_F(PublicaNaPrefeitura, TheQueryByRpsReadsCancellationAndLink) {
  PrepararPublica();
  const std::string comp =
      "<ns3:CompNfse><ns3:tcCompNfse><ns3:Nfse><ns3:InfNfse id=\" nfse701 \"><ns3:Numero>701</ns3:Numero>"
      "<ns3:CodigoVerificacao>CV701</ns3:CodigoVerificacao><ns3:DataEmissao>2026-12-14T10:31:00</ns3:DataEmissao>"
      "<ns3:LinkVisualizacaoNfse>https://nfse.test/v?n=701&amp;amp;c=CV701</ns3:LinkVisualizacaoNfse>"
      "</ns3:InfNfse></ns3:Nfse><ns3:NfseCancelamento><ns3:Confirmacao><ns3:DataHora>2026-12-15T08:00:00"
      "</ns3:DataHora></ns3:Confirmacao></ns3:NfseCancelamento></ns3:tcCompNfse></ns3:CompNfse>";
  Oferecer("ConsultarNFSeRps", "ConsultarNfsePorRps", true,
           {Responder("ConsultarNfseResposta", "<ns3:ListaMensagemRetorno><ns3:MensagemRetorno><ns3:Codigo>A1"
                                               "</ns3:Codigo><ns3:Mensagem>Aviso</ns3:Mensagem></ns3:MensagemRetorno>"
                                               "</ns3:ListaMensagemRetorno><ns3:ListaNfse>" +
                                                   comp + "</ns3:ListaNfse>")});
  nfse().ConsultarNFSePorRps("15", "B", "1");
  const TNFSeConsultaNFSeporRpsResponse& r = nfse().WebService().ConsultaNFSeporRps();
  EXPECT_EQ(Erros(r), (Mensagens{{"A1", "Aviso"}}));
  EXPECT_EQ(r.DescSituacao, "Nota Cancelada");
  EXPECT_EQ(r.Data, rtl::EncodeDateTime(2026, 12, 14, 10, 31, 0, 0));
  EXPECT_EQ(r.NumeroNota, "701");
  EXPECT_EQ(r.idNota, "nfse701");
  EXPECT_EQ(r.CodigoVerificacao, "CV701");
  EXPECT_EQ(r.Link, "https://nfse.test/v?n=701&c=CV701");
  ASSERT_EQ(nfse().NotasFiscais().Count(), 1);
}

// The signed queries as Publica's schema has them: the signature of the batch-situation, batch and
// range queries right after "Prestador" (before "Protocolo" or "Faixa"), the by-RPS query's at its
// end; each reaches the city valid by the schema with its signature verified.
TEST_F(PublicaNaPrefeitura, EachSignedQueryCarriesItsSignatureWhereTheSchemaWantsIt) {
  const std::string situacao = "<ns3:NumeroLote>8</ns3:NumeroLote><ns3:Situacao>2</ns3:Situacao>";
  const std::string nada = "<ns3:ListaMensagemRetorno><ns3:MensagemRetorno><ns3:Codigo>E4</ns3:Codigo>"
                           "<ns3:Mensagem>Nada</ns3:Mensagem></ns3:MensagemRetorno></ns3:ListaMensagemRetorno>";
  const struct {
    const char* chave;
    const char* operacao;
    const char* resposta;
    std::string conteudo;
    std::function<void()> consultar;
    std::string assinaturaApos;  // the element the signature follows
  } casos[] = {
      {"ConsultarSituacao", "ConsultarSituacaoLoteRps", "ConsultarSituacaoLoteRpsResposta", situacao,
       [this] { nfse().ConsultarSituacao("P-8", "8"); }, "</Prestador>"},
      {"ConsultarLote", "ConsultarLoteRps", "ConsultarLoteRpsResposta", nada,
       [this] { nfse().ConsultarLoteRps("P-8", "8"); }, "</Prestador>"},
      {"ConsultarNFSeRps", "ConsultarNfsePorRps", "ConsultarNfseResposta", nada,
       [this] { nfse().ConsultarNFSePorRps("15", "B", "1"); }, "</Prestador>"},
      {"ConsultarNFSe", "ConsultarNfseFaixa", "ConsultarNfseFaixaResposta", nada,
       [this] {
         ConsultarNFSe([](TInfConsultaNFSe& i) {
           i.tpConsulta = TtpConsulta::tcPorNumero;
           i.NumeroIniNFSe = "5";
         });
       },
       "</Prestador>"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.chave);
    PrepararPublica();
    cidade.Oferecer(publica_cidade::DaCidade(Caminho(c.chave), c.chave, c.operacao, true,
                                             PastaEsquemas() / "schema_nfse_v03.xsd"),
                    {Responder(c.resposta, c.conteudo)});
    c.consultar();
    // The component checks each against the schema too: a refused query would not have been sent.
    auto& ws = nfse().WebService();
    for (const TNFSeWebserviceResponse* r : std::initializer_list<const TNFSeWebserviceResponse*>{
             &ws.ConsultaSituacao(), &ws.ConsultaLoteRps(), &ws.ConsultaNFSeporRps(), &ws.ConsultaNFSe()})
      for (const TNFSeEventoCollectionItem* e : r->Erros) EXPECT_NE(e->Codigo, "X800") << e->Descricao;
    EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
    const auto mensagens = cidade.Mensagens(Caminho(c.chave));
    ASSERT_EQ(mensagens.size(), 1u);
    EXPECT_NE(mensagens[0].find(c.assinaturaApos + "<Signature"), std::string::npos) << mensagens[0];
  }
}

}  // namespace publica
}  // namespace
}  // namespace orvo::nfse::teste
