// eGoverneISS: the "eis:NotaFiscal" as the writer writes it and as the reader reads it back, and the
// provider against an eGoverneISS city on the loopback service (SOAP 1.1, the plain TLS port): the
// batch and single-note sends with the four namespace prefixes on the envelope, the batch code the
// send returns and the batch query that takes it once, the query by RPS, the cancellation, the
// replies' messages, and the checks that send nothing.
#include "nfse/providers/egoverneiss/nfse_provider_egoverneiss.h"

#include <gtest/gtest.h>

#include <functional>

#include "foundation/util_xmlhtml.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace egoverneiss {

using Mensagens = std::vector<std::pair<std::string, std::string>>;

// The access key holds markup characters: it must reach the city as it is.
const std::string kChave = "c&h<v>9";
const std::string kChaveEscapada = "c&amp;h&lt;v&gt;9";

std::string Caminho(const std::string& chave) { return "/egoverneiss/" + chave; }

// A note of a company in Curitiba (4106902) to a company taker of the same city.
void PreencherNotaEGoverne(TNFSe& n) {
  n.IdentificacaoRps.Numero = "55";
  n.IdentificacaoRps.Serie = "A";
  n.DataEmissaoRps = rtl::EncodeDate(2026, 12, 14);
  n.Producao = TnfseSimNao::snNao;
  n.OptanteSimplesNacional = TnfseSimNao::snSim;
  n.OutrasInformacoes = "Pedido 9";
  n.Servico.ItemListaServico = "0107";
  n.Servico.Valores.Aliquota = 2.5;
  n.Servico.Valores.ValorServicos = 1000;
  n.Servico.Valores.ValorPis = 6.5;
  n.Servico.Valores.IssRetido = TnfseSituacaoTributaria::stNormal;
  n.Tomador.IdentificacaoTomador.CpfCnpj = "12345678000195";
  n.Tomador.RazaoSocial = "Cliente A & B";
  n.Tomador.Contato.Email = "cliente@exemplo.com.br";
  n.Tomador.Contato.Telefone = "(41) 3333-4444";
  TEndereco& e = n.Tomador.Endereco;
  e.Endereco = "Rua XV";
  e.Numero = "10";
  e.Bairro = "Centro";
  e.CEP = "80020-000";
  e.xMunicipio = "Curitiba";
  e.CodigoMunicipio = "4106902";
  e.UF = "PR";
  e.xPais = "BRASIL";
  n.IBSCBS.cIndOp = "100301";
  n.IBSCBS.valores.trib.gIBSCBS.cClassTrib = "000001";
}

// ---- The layout ----------------------------------------------------------------------------------

class LeiauteEGoverneISS : public ::testing::Test {
 protected:
  LeiauteEGoverneISS() {
    nfse.Configuracoes().Arquivos().Salvar = false;
    nfse.Configuracoes().Geral().Emitente.WSChaveAcesso = kChave;
    nfse.SetProvedor(TnfseProvedor::proeGoverneISS, TVersaoNFSe::ve100);
  }
  std::string Nota(TNFSe& n) { return DocumentoDoEscritor(nfse, n); }
  TNFSe Ler(const std::string& xml) {
    TNFSe n;
    TtpXML tipo{};
    std::string tratado;
    EXPECT_TRUE(nfse.Provider()->LerXML(xml, n, tipo, tratado));
    return n;
  }

  TOrvoNFSeX nfse;
};

TEST_F(LeiauteEGoverneISS, TheNoteInItsOrderUnderItsPrefixes) {
  TNFSe n;
  PreencherNotaEGoverne(n);
  EXPECT_EQ(Nota(n),
            "<eis:NotaFiscal><eis1:Aliquota>2.5000</eis1:Aliquota><eis1:Atividade>0107</eis1:Atividade>"
            "<eis1:ChaveAutenticacao>" + kChaveEscapada + "</eis1:ChaveAutenticacao>"
            "<eis1:DataRecibo>2026-12-14</eis1:DataRecibo><eis1:Homologacao>true</eis1:Homologacao>"
            "<eis1:InformacoesAdicionais>Pedido 9</eis1:InformacoesAdicionais>"
            "<eis1:NotificarTomadorPorEmail>true</eis1:NotificarTomadorPorEmail>"
            "<eis1:NumeroRecibo>55</eis1:NumeroRecibo><eis1:SimplesNacional>true</eis1:SimplesNacional>"
            "<eis1:SubstituicaoTributaria>false</eis1:SubstituicaoTributaria>"
            "<eis1:BairroPrestacaoServico>Centro</eis1:BairroPrestacaoServico>"
            "<eis1:CEPPrestacaoServico>80020-000</eis1:CEPPrestacaoServico>"
            "<eis1:CidadePrestacaoServico>Curitiba</eis1:CidadePrestacaoServico>"
            "<eis1:CodigoCidadeIBGEPrestacaoServico>4106902</eis1:CodigoCidadeIBGEPrestacaoServico>"
            "<eis1:EnderecoPrestacaoServico>Rua XV</eis1:EnderecoPrestacaoServico>"
            "<eis1:EstadoPrestacaoServico>PR</eis1:EstadoPrestacaoServico>"
            "<eis1:NumeroPrestacaoServico>10</eis1:NumeroPrestacaoServico>"
            "<eis1:PaisPrestacaoServico>BRASIL</eis1:PaisPrestacaoServico>"
            "<eis1:SemIncidenciaISS>false</eis1:SemIncidenciaISS>"
            "<eis1:Tomador><eis2:CNPJ>12345678000195</eis2:CNPJ><eis2:DDD>41</eis2:DDD>"
            "<eis2:Email>cliente@exemplo.com.br</eis2:Email><eis2:Endereco><eis2:Bairro>Centro</eis2:Bairro>"
            "<eis2:CEP>80020000</eis2:CEP><eis2:Cidade>Curitiba</eis2:Cidade>"
            "<eis2:CodigoCidadeIBGE>4106902</eis2:CodigoCidadeIBGE><eis2:Estado>PR</eis2:Estado>"
            "<eis2:Logradouro>Rua XV</eis2:Logradouro><eis2:Numero>10</eis2:Numero><eis2:Pais>BRASIL</eis2:Pais>"
            "</eis2:Endereco><eis2:Nome>Cliente A &amp; B</eis2:Nome><eis2:Telefone>33334444</eis2:Telefone>"
            "</eis1:Tomador><eis1:TomadorEstrangeiro>false</eis1:TomadorEstrangeiro><eis1:Valor>1000.00</eis1:Valor>"
            "<eis1:ValorDeducao>0.00</eis1:ValorDeducao><eis1:ValorPisPasep>6.50</eis1:ValorPisPasep>"
            "<eis1:ClassTrib>000001</eis1:ClassTrib><eis1:IndOperacao>100301</eis1:IndOperacao></eis:NotaFiscal>");
  EXPECT_EQ(n.InfID.ID, "55A");
}

// The parts of the note each case changes.
TEST_F(LeiauteEGoverneISS, TakerPhoneAndPlaceOfIncidenceAsEachCaseSays) {
  struct Caso {
    const char* nome;
    std::function<void(TNFSe&)> ajustar;
    std::vector<const char*> presentes, ausentes;
  };
  const Caso casos[] = {
      {"no taker document: no Tomador, TomadorEstrangeiro still",
       [](TNFSe& n) { n.Tomador.IdentificacaoTomador.CpfCnpj.clear(); },
       {"</eis1:SemIncidenciaISS><eis1:TomadorEstrangeiro>false</eis1:TomadorEstrangeiro>"},
       {"Tomador>", "<eis2:"}},
      {"a taker abroad", [](TNFSe& n) { n.Tomador.Endereco.xPais = "ARGENTINA"; },
       {"<eis1:TomadorEstrangeiro>true</eis1:TomadorEstrangeiro>", "<eis1:SemIncidenciaISS>true</eis1:SemIncidenciaISS>"},
       {}},
      {"a person's CPF", [](TNFSe& n) { n.Tomador.IdentificacaoTomador.CpfCnpj = "12345678909"; },
       {"<eis1:Tomador><eis2:CPF>12345678909</eis2:CPF>"}, {"<eis2:CNPJ>"}},
      {"9 digits: no DDD and the last 8", [](TNFSe& n) { n.Tomador.Contato.Telefone = "9 8765-4321"; },
       {"<eis2:Telefone>87654321</eis2:Telefone>"}, {"<eis2:DDD>"}},
      {"11 digits: a 3-digit DDD", [](TNFSe& n) { n.Tomador.Contato.Telefone = "(041) 9876-5432"; },
       {"<eis2:DDD>041</eis2:DDD>", "<eis2:Telefone>98765432</eis2:Telefone>"}, {}},
      {"liMunicipio left out", [](TNFSe& n) { n.IBSCBS.IdLocalIncidencia = TIdLocalIncidencia::liMunicipio; }, {},
       {"IdLocalIncidencia"}},
      {"liViaExplorada as 7", [](TNFSe& n) { n.IBSCBS.IdLocalIncidencia = TIdLocalIncidencia::liViaExplorada; },
       {"<eis1:ClassTrib>000001</eis1:ClassTrib><eis1:IdLocalIncidencia>7</eis1:IdLocalIncidencia>"
        "<eis1:IndOperacao>"},
       {}},
      {"production and no RPS number", [](TNFSe& n) {
         n.Producao = TnfseSimNao::snSim;
         n.IdentificacaoRps.Numero.clear();
       },
       {"<eis1:Homologacao>false</eis1:Homologacao>"}, {"DataRecibo", "NumeroRecibo"}},
      {"the service's own address is the place",
       [](TNFSe& n) {
         n.Servico.Endereco.Endereco = "Av. Sete";
         n.Servico.Endereco.Bairro = "Batel";
       },
       {"<eis1:BairroPrestacaoServico>Batel</eis1:BairroPrestacaoServico>",
        "<eis1:EnderecoPrestacaoServico>Av. Sete</eis1:EnderecoPrestacaoServico>"},
       {"<eis1:PaisPrestacaoServico>"}},
  };
  for (const Caso& c : casos) {
    TNFSe n;
    PreencherNotaEGoverne(n);
    c.ajustar(n);
    const std::string nota = Nota(n);
    for (const char* p : c.presentes) EXPECT_NE(nota.find(p), std::string::npos) << c.nome << "\n" << nota;
    for (const char* a : c.ausentes) EXPECT_EQ(nota.find(a), std::string::npos) << c.nome << "\n" << nota;
  }
}

// The writer's own document is an RPS and its fields come back (not only a link).
TEST_F(LeiauteEGoverneISS, TheOwnRpsReadsBackAsAnRps) {
  TNFSe n;
  PreencherNotaEGoverne(n);
  n.OutrasInformacoes = "Linha 1;Linha 2";
  n.Servico.Valores.ValorCofins = 30;
  const TNFSe lida = Ler(Nota(n));
  EXPECT_EQ(lida.tpXML, TtpXML::txmlRPS);
  EXPECT_EQ(lida.Producao, TnfseSimNao::snNao);
  EXPECT_EQ(lida.OutrasInformacoes, "Linha 1\r\nLinha 2");
  EXPECT_EQ(lida.Servico.CodigoTributacaoMunicipio, "0107");
  EXPECT_DOUBLE_EQ(lida.Servico.Valores.Aliquota, 2.5);
  EXPECT_DOUBLE_EQ(lida.Servico.Valores.ValorServicos, 1000);
  EXPECT_DOUBLE_EQ(lida.Servico.Valores.RetencoesFederais, 36.5);
  EXPECT_EQ(lida.Prestador.Endereco.Endereco, "Rua XV");
  EXPECT_EQ(lida.Prestador.Endereco.UF, "PR");
  EXPECT_EQ(lida.Tomador.RazaoSocial, "Cliente A & B");
  EXPECT_EQ(lida.Tomador.IdentificacaoTomador.CpfCnpj, "12345678000195");
  EXPECT_EQ(lida.Tomador.Contato.Telefone, "4133334444");
  EXPECT_EQ(lida.Tomador.Endereco.CEP, "80020000");
  EXPECT_EQ(lida.Tomador.Endereco.xMunicipio, "Curitiba");
  EXPECT_EQ(lida.Tomador.Endereco.xPais, "BRASIL");
  EXPECT_EQ(lida.Link, "");
}

TEST_F(LeiauteEGoverneISS, AnyOtherDocumentIsAnNfseOfWhichTheLinkIsRead) {
  const TNFSe lida =
      Ler("<NotaFiscalGerada><Numero>9</Numero><OutrasInformacoes/></NotaFiscalGerada>");
  EXPECT_EQ(lida.tpXML, TtpXML::txmlNFSe);
  EXPECT_EQ(lida.Numero, "");
}

// ---- The provider and its city -------------------------------------------------------------------

struct OperacaoEGoverne {
  const char* chave;     // the municipality table's key
  const char* operacao;  // the contract's operation
};
constexpr OperacaoEGoverne kOperacoesEGoverne[] = {
    {"Recepcionar", "RTC_EmitirNFELote"}, {"GerarNFSe", "RTC_EmitirNFE"},
    {"ConsultarLote", "RTC_ConsultarLote"}, {"ConsultarNFSeRps", "RTC_ConsultarNFE"},
    {"CancelarNFSe", "Cancelar"},
};

class EGoverneISSNaPrefeitura : public ::testing::Test {
 protected:
  EGoverneISSNaPrefeitura() {
    TabelaMunicipal t;
    t.provedor = "eGoverneISS";
    t.codigoIBGE = "4106902";
    t.nome = "Curitiba";
    t.uf = "PR";
    for (const OperacaoEGoverne& o : kOperacoesEGoverne) {
      t.homologacao[o.chave] = cidade.UrlSemCertificado(Caminho(o.chave));
      t.producao[o.chave] = cidade.UrlSemCertificado(Caminho(o.chave));
    }
    PrepararComponenteDaCidade(nfse, pasta.path(), t, dfe::TOrvoTipoAmbiente::taHomologacao);
    Geral().Emitente.WSChaveAcesso = kChave;
    Geral().Emitente.DadosEmitente.Email = "loja@exemplo.com.br";
    Geral().ConsultaLoteAposEnvio = false;
  }
  TGeralConfNFSe& Geral() { return nfse.Configuracoes().Geral(); }
  TOrvoNFSeProvidereGoverneISS& Provedor() {
    auto* p = dynamic_cast<TOrvoNFSeProvidereGoverneISS*>(nfse.Provider().get());
    if (!p) throw std::logic_error("the component has no eGoverneISS provider");
    return *p;
  }
  // The operation as the city reads it: "tem:<op>" bound on the envelope, the message as elements
  // in "tem:request", the answer inside "<op>Result" of "<op>Response".
  void Oferecer(const std::string& chave, const std::string& operacao, std::vector<PrefeituraDeTeste::Resposta> respostas) {
    OperacaoDaCidade op;
    op.caminho = Caminho(chave);
    op.elemento = "tem:" + operacao;
    op.localNameSpace = orvo::testing::LocalDoNameSpace::NoEnvelope;
    op.nameSpace = kEGoverneISSNameSpace;
    op.carregador = {"request", Embalagem::Elementos, ""};
    op.elementoResposta = operacao + "Response";
    op.declaracaoResposta = std::string("xmlns=\"") + kEGoverneISSNameSpace + "\"";
    op.elementoResultado = operacao + "Result";
    // The city takes only the access key it gave the issuer.
    op.conferencias = {orvo::testing::ExigirValor(orvo::testing::DoElemento("ChaveAutenticacao"), kChave, "access key")};
    cidade.Oferecer(op, std::move(respostas), Carga::Inline);
  }
  void Oferecer(const std::string& chave, const std::string& operacao, const std::string& resposta) {
    Oferecer(chave, operacao, {[resposta](const std::string&) { return resposta; }});
  }
  void Emitir(TmodoEnvio modo, int notas = 1) {
    nfse.NotasFiscais().Clear();
    for (int i = 0; i < notas; ++i) {
      TNFSe& n = nfse.NotasFiscais().New()->NFSe();
      PreencherNotaEGoverne(n);
      n.IdentificacaoRps.Numero = std::to_string(55 + i);
    }
    nfse.Emitir("8", modo, false);
  }
  // The request's envelope as the city received it, checked for the four declarations in order
  // and for the contract's action.
  void ConferirEnvelope(const std::string& chave, const std::string& operacao) {
    const auto pedidos = cidade.Pedidos(Caminho(chave));
    ASSERT_FALSE(pedidos.empty()) << chave;
    EXPECT_EQ(pedidos.back().soapAction.value_or(""),
              std::string(kEGoverneISSNameSpace) + "INotaFiscalEletronicaServico/" + operacao);
    std::string corpo;
    for (const RecordedRequest& r : cidade.Servico.Requests())
      if (r.Path() == Caminho(chave)) corpo = r.body;
    EXPECT_NE(corpo.find("<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                         "xmlns:tem=\"http://tempuri.org/\" "
                         "xmlns:eis=\"http://schemas.datacontract.org/2004/07/Eissnfe.Negocio.WebServices.Mensagem\" "
                         "xmlns:eis1=\"http://schemas.datacontract.org/2004/07/"
                         "Eissnfe.Dominio.DataTransferObject.Prestador\" "
                         "xmlns:eis2=\"http://schemas.datacontract.org/2004/07/"
                         "Eissnfe.Dominio.DataTransferObject.Contribuinte\"><soapenv:Header/><soapenv:Body><tem:" +
                         operacao + "><tem:request>"),
              std::string::npos)
        << corpo;
  }

  orvo::testing::TempDir pasta;
  PrefeituraDeTeste cidade;
  TOrvoNFSeX nfse;
};

TEST_F(EGoverneISSNaPrefeitura, TheProvidersSettings) {
  const TConfigGeral& g = Provedor().ConfigGeral();
  EXPECT_EQ(g.ModoEnvio, TmodoEnvio::meLoteAssincrono);
  EXPECT_TRUE(g.Autenticacao.RequerChaveAcesso);
  EXPECT_FALSE(g.Autenticacao.RequerCertificado);
  EXPECT_FALSE(g.UseCertificateHTTP);
  for (bool s : {g.ServicosDisponibilizados.EnviarLoteAssincrono, g.ServicosDisponibilizados.EnviarUnitario,
                 g.ServicosDisponibilizados.ConsultarLote, g.ServicosDisponibilizados.ConsultarRps,
                 g.ServicosDisponibilizados.CancelarNfse})
    EXPECT_TRUE(s);
  EXPECT_FALSE(g.ServicosDisponibilizados.EnviarLoteSincrono);
  EXPECT_EQ(Provedor().ConfigMsgDados().Prefixo, "eis");
  EXPECT_TRUE(Provedor().ConfigMsgDados().UsarNumLoteConsLote);
  EXPECT_FALSE(Provedor().ConfigSchemas().Validar);
}

// A batch with another access key is refused by the city.
TEST_F(EGoverneISSNaPrefeitura, AWrongAccessKeyIsRefused) {
  Oferecer("Recepcionar", "RTC_EmitirNFELote", "<Erro>false</Erro><Mensagem>Processado lote 4567</Mensagem>");
  Geral().Emitente.WSChaveAcesso = "outra";
  Emitir(TmodoEnvio::meLoteAssincrono, 2);
  EXPECT_FALSE(nfse.WebService().Emite().Sucesso);
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{Caminho("Recepcionar") + ": access key refused"});
}

// A batch of two notes: "eis:Notas" with the key, the e-mail and the notes renamed; the first alert's
// last digits are the batch code, which the next batch query sends once.
TEST_F(EGoverneISSNaPrefeitura, TheBatchCodeOfTheSendIsQueriedOnce) {
  Oferecer("Recepcionar", "RTC_EmitirNFELote",
           "<Erro>false</Erro><Mensagem>Processado lote 4567</Mensagem>");
  Emitir(TmodoEnvio::meLoteAssincrono, 2);
  const TNFSeEmiteResponse& r = nfse.WebService().Emite();
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(ErrosDaResposta(r), Mensagens{});
  EXPECT_TRUE(r.Sucesso);
  EXPECT_EQ(r.NumeroLote, "4567");
  // No protocol comes: the batch code is the batch's protocol.
  EXPECT_EQ(r.Protocolo, "4567");
  EXPECT_EQ(Provedor().FPCodigoLote, "4567");
  ConferirEnvelope("Recepcionar", "RTC_EmitirNFELote");
  const auto mensagens = cidade.Mensagens(Caminho("Recepcionar"));
  ASSERT_EQ(mensagens.size(), 1u);
  const std::string& m = mensagens[0];
  EXPECT_EQ(m.rfind("<eis:Notas><eis1:ChaveAutenticacao>" + kChaveEscapada +
                        "</eis1:ChaveAutenticacao><eis1:EmailContato>loja@exemplo.com.br</eis1:EmailContato>"
                        "<eis1:Notas><eis1:NotaFiscalLote_RTC_DTO><eis1:Aliquota>",
                    0),
            0u)
      << m;
  EXPECT_NE(m.find("<eis1:NumeroRecibo>56</eis1:NumeroRecibo>"), std::string::npos) << m;
  EXPECT_NE(m.find("</eis1:NotaFiscalLote_RTC_DTO><eis1:NotaFiscalLote_RTC_DTO>"), std::string::npos) << m;
  const std::string fim = "</eis1:NotaFiscalLote_RTC_DTO></eis1:Notas></eis:Notas>";
  EXPECT_TRUE(m.size() > fim.size() && m.compare(m.size() - fim.size(), fim.size(), fim) == 0) << m;
  EXPECT_EQ(m.find("eis:NotaFiscal>"), std::string::npos) << m;

  Oferecer("ConsultarLote", "RTC_ConsultarLote",
           "<Erro>false</Erro><NotasGeradas><NotaFiscalLoteGeradaDTO><Numero>901</Numero>"
           "<Autenticador>AB12</Autenticador><Link>https://nfse.test/v?n=901&amp;amp;c=AB12</Link>"
           "</NotaFiscalLoteGeradaDTO></NotasGeradas>");
  nfse.ConsultarLoteRps("", "");
  const TNFSeConsultaLoteRpsResponse& c = nfse.WebService().ConsultaLoteRps();
  EXPECT_EQ(ErrosDaResposta(c), Mensagens{});
  EXPECT_TRUE(c.Sucesso);
  EXPECT_EQ(c.NumeroNota, "901");
  EXPECT_EQ(c.CodigoVerificacao, "AB12");
  EXPECT_EQ(c.Link, "https://nfse.test/v?n=901&c=AB12");
  ASSERT_EQ(c.Resumos.Count(), 1);
  EXPECT_EQ(c.Resumos.Items(0)->Link, "https://nfse.test/v?n=901&c=AB12");
  ConferirEnvelope("ConsultarLote", "RTC_ConsultarLote");
  EXPECT_EQ(cidade.Mensagens(Caminho("ConsultarLote")),
            std::vector<std::string>{"<eis:ChaveAutenticacao>" + kChaveEscapada +
                                     "</eis:ChaveAutenticacao><eis:CodigoLote>4567</eis:CodigoLote>"});

  // The code was taken: the next query needs the caller's.
  nfse.ConsultarLoteRps("", "");
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().ConsultaLoteRps()), (Mensagens{{"X111", "Número do Lote não informado."}}));
  EXPECT_EQ(cidade.Pedidos(Caminho("ConsultarLote")).size(), 1u);
  nfse.ConsultarLoteRps("", "77");
  EXPECT_EQ(cidade.Mensagens(Caminho("ConsultarLote")).back(),
            "<eis:ChaveAutenticacao>" + kChaveEscapada + "</eis:ChaveAutenticacao><eis:CodigoLote>77</eis:CodigoLote>");
  // Or the protocol the send answered.
  nfse.ConsultarLoteRps("4567", "");
  EXPECT_EQ(cidade.Mensagens(Caminho("ConsultarLote")).back(),
            "<eis:ChaveAutenticacao>" + kChaveEscapada + "</eis:ChaveAutenticacao><eis:CodigoLote>4567</eis:CodigoLote>");
}

// One note: "eis:NotaFiscal_RTC" alone in "tem:request" of "RTC_EmitirNFE"; the issued note read.
TEST_F(EGoverneISSNaPrefeitura, OneNoteGoesAsNotaFiscalRtc) {
  Oferecer("GerarNFSe", "RTC_EmitirNFE",
           "<Erro>false</Erro><NotaFiscalGerada><Numero>902</Numero><Autenticador>CD34</Autenticador>"
           "<Link>https://nfse.test/v?n=902&amp;amp;c=CD34</Link></NotaFiscalGerada>");
  Emitir(TmodoEnvio::meUnitario);
  const TNFSeEmiteResponse& r = nfse.WebService().Emite();
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(ErrosDaResposta(r), Mensagens{});
  EXPECT_TRUE(r.Sucesso);
  EXPECT_EQ(r.NumeroNota, "902");
  EXPECT_EQ(r.CodigoVerificacao, "CD34");
  EXPECT_EQ(r.Link, "https://nfse.test/v?n=902&c=CD34");
  ASSERT_EQ(r.Resumos.Count(), 1);
  EXPECT_EQ(r.Resumos.Items(0)->NumeroNota, "902");
  ConferirEnvelope("GerarNFSe", "RTC_EmitirNFE");
  const auto mensagens = cidade.Mensagens(Caminho("GerarNFSe"));
  ASSERT_EQ(mensagens.size(), 1u);
  TNFSe n;
  PreencherNotaEGoverne(n);
  std::string esperado = DocumentoDoEscritor(nfse, n);
  esperado = "<eis:NotaFiscal_RTC>" + esperado.substr(std::string("<eis:NotaFiscal>").size());
  esperado.replace(esperado.size() - std::string("</eis:NotaFiscal>").size(), std::string::npos,
                   "</eis:NotaFiscal_RTC>");
  EXPECT_EQ(mensagens[0], esperado);
}

// The note's element is renamed in its tags alone: a text that names it keeps its words, in the
// unit send and in the batch.
TEST_F(EGoverneISSNaPrefeitura, ATextNamingTheNotesElementKeepsItsWords) {
  Oferecer("GerarNFSe", "RTC_EmitirNFE",
           "<Erro>false</Erro><NotaFiscalGerada><Numero>902</Numero><Autenticador>CD34</Autenticador>"
           "</NotaFiscalGerada>");
  Oferecer("Recepcionar", "RTC_EmitirNFELote", "<Erro>false</Erro><Mensagem>Processado lote 4567</Mensagem>");
  const std::string texto = "Substitui a eis:NotaFiscal 12";
  for (const auto& [modo, chave] : {std::pair{TmodoEnvio::meUnitario, "GerarNFSe"},
                                    std::pair{TmodoEnvio::meLoteAssincrono, "Recepcionar"}}) {
    SCOPED_TRACE(chave);
    nfse.NotasFiscais().Clear();
    TNFSe& n = nfse.NotasFiscais().New()->NFSe();
    PreencherNotaEGoverne(n);
    n.OutrasInformacoes = texto;
    nfse.Emitir("8", modo, false);
    EXPECT_EQ(ErrosDaResposta(nfse.WebService().Emite()), Mensagens{});
    const auto mensagens = cidade.Mensagens(Caminho(chave));
    ASSERT_EQ(mensagens.size(), 1u);
    EXPECT_NE(mensagens[0].find(":InformacoesAdicionais>" + texto + "</"), std::string::npos) << mensagens[0];
  }
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
}

// A cancellation reply without the city's result is no cancellation, whatever it holds.
TEST_F(EGoverneISSNaPrefeitura, ACancellationReplyWithoutTheCitysResultConfirmsNothing) {
  const std::string envelope =
      std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
                  "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><CancelarResponse xmlns=\"") +
      kEGoverneISSNameSpace + "\"></CancelarResponse></soap:Body></soap:Envelope>";
  for (const std::string& corpo : {envelope, std::string("<ok/>")}) {
    cidade.ResponderCru(Caminho("CancelarNFSe"),
                        orvo::testing::CannedResponse{200, "OK", {"Content-Type: text/xml; charset=utf-8"}, corpo});
    TInfCancelamento inf;
    inf.NumeroNFSe = "901";
    nfse.CancelarNFSe(inf);
    const TNFSeCancelaNFSeResponse& r = nfse.WebService().CancelaNFSe();
    EXPECT_EQ(ErrosDaResposta(r),
              (Mensagens{{"X204", "Confirmação do Cancelamento não encontrada. A resposta não traz a NFS-e 901 com o "
                                  "resultado da prefeitura (CancelarResult)."}}))
        << corpo;
    EXPECT_FALSE(r.Sucesso) << corpo;
  }
}

// The messages of a reply: errors with empty codes, alerts, and an item that says nothing.
TEST_F(EGoverneISSNaPrefeitura, TheRepliesMessages) {
  struct Caso {
    const char* nome;
    std::string resultado;
    Mensagens erros;
    std::vector<std::string> alertas;
  };
  const Caso casos[] = {
      {"Erro true with Mensagem", "<Erro>true</Erro><Mensagem>Chave invalida</Mensagem>", {{"", "Chave invalida"}}, {}},
      {"MensagemErro before Mensagem", "<Erro>true</Erro><Mensagem>a</Mensagem><MensagemErro>b</MensagemErro>",
       {{"", "b"}}, {}},
      {"an item with nothing", "", {{"", "Ocorreu um erro, sem retorno do provedor"}}, {}},
      {"Erro other than false", "<Erro>False</Erro><Mensagem>c</Mensagem>", {{"", "c"}}, {}},
      {"an alert", "<Erro>false</Erro><Mensagem>Cancelada</Mensagem>", {}, {"Cancelada"}},
      {"nothing to say", "<Erro>false</Erro>", {}, {}},
  };
  for (const Caso& c : casos) {
    Oferecer("CancelarNFSe", "Cancelar", c.resultado);
    TInfCancelamento inf;
    inf.NumeroNFSe = "901";
    nfse.CancelarNFSe(inf);
    const TNFSeCancelaNFSeResponse& r = nfse.WebService().CancelaNFSe();
    EXPECT_EQ(ErrosDaResposta(r), c.erros) << c.nome;
    std::vector<std::string> alertas;
    for (const TNFSeEventoCollectionItem* a : r.Alertas) alertas.push_back(a->Descricao);
    EXPECT_EQ(alertas, c.alertas) << c.nome;
    EXPECT_EQ(r.Sucesso, c.erros.empty()) << c.nome;
  }
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  ConferirEnvelope("CancelarNFSe", "Cancelar");
  EXPECT_EQ(cidade.Mensagens(Caminho("CancelarNFSe")).back(),
            "<eis:ChaveAutenticacao>" + kChaveEscapada +
                "</eis:ChaveAutenticacao><eis:Homologacao>true</eis:Homologacao><eis:NumeroNota>901</eis:NumeroNota>");
}

TEST_F(EGoverneISSNaPrefeitura, TheQueryByRps) {
  Oferecer("ConsultarNFSeRps", "RTC_ConsultarNFE",
           "<Erro>false</Erro><NotasGeradas><NotaFiscalConsultaDTO><Numero>903</Numero>"
           "<CodigoAutenticidade>EF56</CodigoAutenticidade><LinkNFE>https://nfse.test/v?a=1&amp;amp;b=2</LinkNFE>"
           "</NotaFiscalConsultaDTO><NotaFiscalConsultaDTO><MensagemErro>Nota cancelada</MensagemErro>"
           "</NotaFiscalConsultaDTO></NotasGeradas>");
  nfse.ConsultarNFSePorRps("55<&", "A", "1");
  const TNFSeConsultaNFSeporRpsResponse& r = nfse.WebService().ConsultaNFSeporRps();
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(ErrosDaResposta(r), (Mensagens{{"", "Nota cancelada"}}));
  ASSERT_EQ(r.Resumos.Count(), 2);
  EXPECT_EQ(r.Resumos.Items(0)->NumeroNota, "903");
  EXPECT_EQ(r.Resumos.Items(0)->CodigoVerificacao, "EF56");
  EXPECT_EQ(r.Resumos.Items(0)->Link, "https://nfse.test/v?a=1&b=2");
  ConferirEnvelope("ConsultarNFSeRps", "RTC_ConsultarNFE");
  EXPECT_EQ(cidade.Mensagens(Caminho("ConsultarNFSeRps")).back(),
            "<eis:ChaveAutenticacao>" + kChaveEscapada +
                "</eis:ChaveAutenticacao><eis:NumeroReciboUnico>55&lt;&amp;</eis:NumeroReciboUnico>");
}

// Requests missing what they need send nothing; an empty or broken reply is the component's own error.
TEST_F(EGoverneISSNaPrefeitura, IncompleteRequestsSendNothing) {
  nfse.ConsultarNFSePorRps("", "A", "1");
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().ConsultaNFSeporRps()),
            (Mensagens{{"X102", "Número do RPS/DPS não informado."}}));
  TInfCancelamento inf;
  nfse.CancelarNFSe(inf);
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().CancelaNFSe()), (Mensagens{{"X108", "Número da NFSe não informado."}}));
  nfse.ConsultarLoteRps("", "");
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().ConsultaLoteRps()),
            (Mensagens{{"X111", "Número do Lote não informado."}}));
  EXPECT_TRUE(cidade.NadaRecebido());
}

TEST_F(EGoverneISSNaPrefeitura, AReplyThatIsNoXmlIsX999) {
  Oferecer("CancelarNFSe", "Cancelar", "<Erro>true<Mensagem>");
  TInfCancelamento inf;
  inf.NumeroNFSe = "901";
  nfse.CancelarNFSe(inf);
  const auto erros = ErrosDaResposta(nfse.WebService().CancelaNFSe());
  ASSERT_EQ(erros.size(), 1u);
  EXPECT_EQ(erros[0].first, "X999");
  EXPECT_EQ(erros[0].second.rfind("Resposta do serviço ilegível: ", 0), 0u) << erros[0].second;
}

}  // namespace egoverneiss
}  // namespace
}  // namespace orvo::nfse::teste
