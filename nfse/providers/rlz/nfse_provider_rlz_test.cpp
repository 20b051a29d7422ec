// The RLZ providers: the "nota" of RLZ's own layout (its elements in order, the occurrences, the
// Simples flag, the taker's document, more than ten services), its send and month query against
// an RLZ city on the loopback service (the city unwraps "params", checks the document and the
// key), the replies; the class chosen by version and own-API flag; the ABRASF 2.03 rates and a
// signed batch the city validates; one own-API emission against the national stand-in.
#include "nfse/providers/rlz/nfse_provider_rlz.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "dfe/xml/xml_document.h"
#include "nfse/abrasf/nfse_abrasf_v2_test_support.h"
#include "nfse/national/nfse_padrao_nacional_test_support.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "nfse/providers/rlz/nfse_r_rlz.h"
#include "nfse/providers/rlz/nfse_w_rlz.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace rlz {

using Mensagens = std::vector<std::pair<std::string, std::string>>;

const std::string kChaveRLZ = "K<7&9";

std::string CaminhoRLZ(const std::string& chave) { return "/rlz/" + chave; }

// A note of a Goiânia shop with two service items and a taker in São Paulo.
void PreencherNotaRLZ(TNFSe& n) {
  n.IdentificacaoRps.Numero = "42";
  n.IdentificacaoRps.Serie = "B";
  n.DataEmissao = rtl::EncodeDateTime(2026, 12, 14, 10, 30, 0, 0);
  n.Vencimento = rtl::EncodeDate(2027, 1, 10);
  n.Prestador.IdentificacaoPrestador.CpfCnpj = "11.222.333/0001-81";
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "12.345";
  n.Prestador.Endereco.CEP = "74000-000";
  TValores& v = n.Servico.Valores;
  v.ValorPis = 6.5;
  v.ValorCsll = 10;
  v.ValorCofins = 30;
  v.ValorIr = 15;
  v.Aliquota = 2.5;
  n.OutrasInformacoes = "Pedido 77";
  n.OptanteSimplesNacional = TnfseSimNao::snNao;
  for (int i = 1; i <= 2; ++i) {
    TItemServicoCollectionItem& item = *n.Servico.ItemServico.New();
    item.Quantidade = i;
    item.Descricao = "Servico " + std::to_string(i);
    item.ValorUnitario = 100 * i;
    item.DescontoIncondicionado = i == 2 ? 5 : 0;
    item.ItemListaServico = "0107";
    item.Aliquota = 2.5;
    item.ValorTotal = 100 * i * i;
  }
  TDadosTomador& t = n.Tomador;
  t.RazaoSocial = "Maria da Silva";
  t.IdentificacaoTomador.CpfCnpj = "111.444.777-35";
  t.IdentificacaoTomador.InscricaoEstadual = "11.222-3";
  t.Endereco.Endereco = "Avenida Paulista";
  t.Endereco.Numero = "1000";
  t.Endereco.Bairro = "Bela Vista";
  t.Endereco.CEP = "01310-100";
  t.Endereco.xMunicipio = "Sao Paulo";
  t.Endereco.UF = "SP";
  t.Contato.Email = "maria@exemplo.com.br";
  t.Contato.Telefone = "3333-4444";
}

const std::string kNotaRLZ =
    "<nota><cpfcnpj>11222333000181</cpfcnpj><inscricao>12345</inscricao><chave>K&lt;7&amp;9</chave>"
    "<cep>74000-000</cep><data>2026-12-14</data><modelo>Eletronica</modelo><serie>B</serie>"
    "<vencimento>2027-01-10</vencimento><pis>6.50</pis><csll>10.00</csll><cofins>30.00</cofins>"
    "<irff>15.00</irff><situacao>Emitida</situacao><optante>Nao</optante><aliquota>2.5000</aliquota>"
    "<texto>Pedido 77</texto><servicos>"
    "<servico><quantidade>1.00</quantidade><atividade>Servico 1</atividade><valor>100.00</valor>"
    "<deducao>0.00</deducao><codigoservico>0107</codigoservico><aliquota>2.50</aliquota><total>100.00</total>"
    "</servico>"
    "<servico><quantidade>2.00</quantidade><atividade>Servico 2</atividade><valor>200.00</valor>"
    "<deducao>5.00</deducao><codigoservico>0107</codigoservico><aliquota>2.50</aliquota><total>400.00</total>"
    "</servico></servicos>"
    "<tomador><endereco>Avenida Paulista</endereco><numero>1000</numero><bairro>Bela Vista</bairro>"
    "<cep>01310-100</cep><cidade>Sao Paulo</cidade><uf>SP</uf><nome>Maria da Silva</nome>"
    "<cpfcnpj>11144477735</cpfcnpj><rgie>112223</rgie><email>maria@exemplo.com.br</email>"
    "<fone>33334444</fone></tomador></nota>";

// The texts of the elements `local` directly inside the root `raiz` of the message; a reason
// when the message is no document with that root.
std::string TextoNaRaiz(const std::string& mensagem, const std::string& raiz, const std::string& local,
                        std::string& motivo) {
  dfe::TOrvoXmlDocument doc;
  try {
    doc.LoadFromXml(mensagem);
  } catch (const std::exception& e) {
    motivo = std::string("not XML: ") + e.what();
    return "";
  }
  const dfe::TOrvoXmlNode* r = doc.Root();
  if (!r || r->Name() != raiz || mensagem.find("xmlns") != std::string::npos) {
    motivo = "root is not " + raiz + " without namespace";
    return "";
  }
  const dfe::TOrvoXmlNode* filho = r->Childrens().Find(local);
  if (!filho) {
    motivo = "no " + local;
    return "";
  }
  return filho->Content();
}

class RLZNaPrefeitura : public ::testing::Test {
 protected:
  // A shop of an RLZ city in homologation on the city's client-certificate port.
  void Preparar(const std::string& versao = "1.00", const std::string& params = "") {
    TabelaMunicipal t;
    t.provedor = "RLZ";
    t.versao = versao;
    for (const char* chave : {"GerarNFSe", "ConsultarNFSe", "Recepcionar", "ConsultarLote"}) {
      const std::string url = versao == "1.00" ? cidade.Url(CaminhoRLZ(chave)) : cidade.UrlSemCertificado(CaminhoRLZ(chave));
      t.homologacao[chave] = url;
      t.producao[chave] = url;
    }
    if (!params.empty()) t.extras["Params"] = params;
    PrepararComponenteDaCidade(nfse, pasta.path(), t, dfe::TOrvoTipoAmbiente::taHomologacao);
    nfse.Configuracoes().Geral().Emitente.WSChaveAcesso = kChaveRLZ;
    nfse.Configuracoes().Geral().Emitente.InscMun = "12.345";
  }
  // The operation as the city reads it: "urn:<elemento>" declared on the envelope, the message
  // escaped in "params"; the city refuses a document with another root or another key.
  void Oferecer(const std::string& chave, const std::string& elemento, const std::string& raiz,
                std::vector<PrefeituraDeTeste::Resposta> respostas) {
    OperacaoDaCidade op;
    op.caminho = CaminhoRLZ(chave);
    op.elemento = "urn:" + elemento;
    op.localNameSpace = orvo::testing::LocalDoNameSpace::NoEnvelope;
    op.nameSpace = kNameSpaceRLZ;
    op.carregador = {"params", Embalagem::Escapado, ""};
    op.elementoResposta = "ns1:" + elemento + "Response";
    op.declaracaoResposta = std::string("xmlns:ns1=\"") + kNameSpaceRLZ + "\"";
    op.elementoResultado = "return";
    op.conferirMensagem = [raiz](std::string& msg) {
      std::string motivo;
      const std::string chave = TextoNaRaiz(msg, raiz, "chave", motivo);
      if (motivo.empty() && chave != kChaveRLZ) motivo = "access key refused";
      return motivo;
    };
    cidade.Oferecer(op, std::move(respostas));
  }
  TNFSe NotaEscrita(const std::function<void(TNFSe&)>& ajuste, std::string* alertas = nullptr) {
    TNFSe n;
    PreencherNotaRLZ(n);
    ajuste(n);
    std::string xml = DocumentoDoEscritor(nfse, n, alertas);
    documento = xml;
    return n;
  }
  TOrvoNFSeProviderRLZ& Provedor() { return dynamic_cast<TOrvoNFSeProviderRLZ&>(*nfse.Provider()); }

  orvo::testing::TempDir pasta;
  PrefeituraDeTeste cidade;
  TOrvoNFSeX nfse;
  std::string documento;
};

// The filled note with two items, element by element.
TEST_F(RLZNaPrefeitura, TheNotaOfAFilledNote) {
  Preparar();
  std::string alertas;
  NotaEscrita([](TNFSe&) {}, &alertas);
  EXPECT_EQ(documento, kNotaRLZ);
  EXPECT_EQ(alertas, "");
}

// Occurrences: an empty optional value left out, an empty required one written empty with an
// alert; the Simples flag; the taker's CPF and CNPJ as digits; more than ten services all written.
TEST_F(RLZNaPrefeitura, OccurrencesFlagsAndDocuments) {
  Preparar();
  const struct {
    const char* caso;
    std::function<void(TNFSe&)> ajuste;
    std::vector<std::string> contem, naoContem;
    std::vector<std::string> alertas;
  } casos[] = {
      {"taker without number", [](TNFSe& n) { n.Tomador.Endereco.Numero.clear(); },
       {"<endereco>Avenida Paulista</endereco><bairro>"}, {"<numero>"}, {}},
      {"taker without district", [](TNFSe& n) { n.Tomador.Endereco.Bairro.clear(); }, {"<bairro></bairro>"}, {},
       {"bairro", "Nenhum valor informado"}},
      {"note without rate", [](TNFSe& n) { n.Servico.Valores.Aliquota = 0; }, {"<optante>Nao</optante><texto>"}, {}, {}},
      {"Simples", [](TNFSe& n) { n.OptanteSimplesNacional = TnfseSimNao::snSim; }, {"<optante>Sim</optante>"}, {}, {}},
      {"CNPJ taker", [](TNFSe& n) { n.Tomador.IdentificacaoTomador.CpfCnpj = "11.444.777/0001-61"; },
       {"<cpfcnpj>11444777000161</cpfcnpj><rgie>"}, {}, {}},
      {"no items", [](TNFSe& n) { n.Servico.ItemServico.Clear(); }, {"<servicos></servicos>"}, {"<servico>"}, {}},
      {"eleven items",
       [](TNFSe& n) {
         while (n.Servico.ItemServico.Count() < 11) *n.Servico.ItemServico.New() = *n.Servico.ItemServico.Items(0);
       },
       {}, {}, {"servico", "Número de ocorrências maior que o máximo permitido - Máximo 10"}},
  };
  for (const auto& c : casos) {
    std::string alertas;
    NotaEscrita(c.ajuste, &alertas);
    for (const std::string& t : c.contem) EXPECT_NE(documento.find(t), std::string::npos) << c.caso << ": " << documento;
    for (const std::string& t : c.naoContem) EXPECT_EQ(documento.find(t), std::string::npos) << c.caso << ": " << t;
    for (const std::string& t : c.alertas) EXPECT_NE(alertas.find(t), std::string::npos) << c.caso << ": " << alertas;
    if (c.alertas.empty()) {
      EXPECT_EQ(alertas, "") << c.caso;
    }
  }
  NotaEscrita([](TNFSe& n) {
    while (n.Servico.ItemServico.Count() < 11) *n.Servico.ItemServico.New() = *n.Servico.ItemServico.Items(0);
  });
  size_t servicos = 0;
  for (size_t p = documento.find("<servico>"); p != std::string::npos; p = documento.find("<servico>", p + 1)) ++servicos;
  EXPECT_EQ(servicos, 11u);
  EXPECT_EQ(documento.find("<aliquota>0.0000</aliquota><texto>"), std::string::npos);
}

// The send: the "nota" escaped in "params" of "urn:gravaNotaXML" with its action; the city gives
// the note's number, which is kept in the note sent and saved.
TEST_F(RLZNaPrefeitura, TheSendCarriesTheNotaInParams) {
  Preparar();
  Oferecer("GerarNFSe", "gravaNotaXML", "nota", {[](const std::string&) {
             return std::string("<nota><codigo>1</codigo><numero>55</numero><guia>G-1</guia>"
                                "<codigoverificacao>AB-9</codigoverificacao><url>https://rlz.example/n?a=1&amp;amp;b=2"
                                "</url><situacao>Emitida</situacao></nota>");
           }});
  PreencherNotaRLZ(nfse.NotasFiscais().New()->NFSe());
  nfse.Emitir("1", TmodoEnvio::meUnitario, false);
  const TNFSeEmiteResponse& r = nfse.WebService().Emite();
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(ErrosDaResposta(r), Mensagens{});
  EXPECT_TRUE(r.Sucesso);
  EXPECT_EQ(r.NumeroNota, "55");
  EXPECT_EQ(r.Protocolo, "G-1");
  EXPECT_EQ(r.Link, "https://rlz.example/n?a=1&b=2");
  ASSERT_EQ(cidade.Mensagens(CaminhoRLZ("GerarNFSe")).size(), 1u);
  EXPECT_EQ(cidade.Mensagens(CaminhoRLZ("GerarNFSe"))[0], kNotaRLZ);
  const auto pedidos = cidade.Pedidos(CaminhoRLZ("GerarNFSe"));
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].soapAction, std::optional<std::string>("urn:server.issqn#gravaNotaXML"));
  ASSERT_EQ(nfse.NotasFiscais().Count(), 1);
  EXPECT_EQ(nfse.NotasFiscais().Items(0)->NFSe().Numero, "55");
  EXPECT_EQ(ArquivosSalvos(pasta.path() / "notas", "55").size(), 1u);
}

// Two notes in unit mode, or none: stopped before anything is sent.
TEST_F(RLZNaPrefeitura, OneNotePerRequest) {
  Preparar();
  Oferecer("GerarNFSe", "gravaNotaXML", "nota", {[](const std::string&) { return std::string("<nota/>"); }});
  nfse.Emitir("1", TmodoEnvio::meUnitario, false);
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().Emite()), (Mensagens{{"X002", "Nenhum RPS adicionado ao componente."}}));
  PreencherNotaRLZ(nfse.NotasFiscais().New()->NFSe());
  PreencherNotaRLZ(nfse.NotasFiscais().New()->NFSe());
  nfse.Emitir("2", TmodoEnvio::meUnitario, false);
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().Emite()),
            (Mensagens{{"X003", "Conjunto de RPS transmitidos (máximo de 1 RPS) excedido. Quantidade atual: 2"}}));
  EXPECT_TRUE(cidade.NadaRecebido());
}

// The send's reply, read from the "nota" child of the answer or from the answer itself.
TEST_F(RLZNaPrefeitura, SendRepliesAsATable) {
  Preparar();
  const struct {
    const char* caso;
    std::string resposta;
    Mensagens erros;
    std::string numero, link;
  } casos[] = {
      {"root nota", "<nota><codigo>1</codigo><numero>61</numero><url>http://x/?a=1&amp;amp;b=2</url></nota>", {}, "61",
       "http://x/?a=1&b=2"},
      {"wrapped nota", "<return><nota><codigo>1</codigo><numero>62</numero></nota></return>", {}, "62", ""},
      {"refused", "<nota><codigo>7</codigo><mensagem>Chave invalida</mensagem></nota>",
       {{"7", "Chave invalida"}, {"X203", "Não foi retornado nenhuma NFSe."}}, "", ""},
      {"no number", "<nota><codigo>1</codigo></nota>", {{"X203", "Não foi retornado nenhuma NFSe."}}, "", ""},
      {"empty", "", {{"X201", "WebService retornou um XML vazio."}}, "", ""},
  };
  for (const auto& c : casos) {
    nfse.NotasFiscais().Clear();
    PreencherNotaRLZ(nfse.NotasFiscais().New()->NFSe());
    TNFSeEmiteResponse r;
    r.ModoEnvio = TmodoEnvio::meUnitario;
    r.ArquivoRetorno = c.resposta;
    Provedor().LerRespostaEmissao(r);
    EXPECT_EQ(ErrosDaResposta(r), c.erros) << c.caso;
    EXPECT_EQ(r.NumeroNota, c.numero) << c.caso;
    EXPECT_EQ(r.Link, c.link) << c.caso;
    EXPECT_EQ(nfse.NotasFiscais().Items(0)->NFSe().Numero, c.numero) << c.caso;
    EXPECT_EQ(nfse.NotasFiscais().Count(), 1) << c.caso;
  }
}

// The month query: year and month of the start date, the issuer as digits, the key escaped; the
// notes returned stored and saved, those without a number skipped; no start date, nothing sent.
TEST_F(RLZNaPrefeitura, TheMonthQuery) {
  Preparar();
  const auto nota = [](const std::string& numero) {
    return "<nota><codigo>1</codigo>" + (numero.empty() ? "" : "<numero>" + numero + "</numero>") +
           "<data>2023-11-20</data><situacao>Emitida</situacao><servicos><servico><quantidade>1.500000</quantidade>"
           "<atividade>Aula|Dia 2</atividade><valor>80.00</valor><codigoservico>0801</codigoservico></servico>"
           "</servicos><prestador><cidade>3550308</cidade><nome>Oficina</nome><cpfcnpj>11222333000181</cpfcnpj>"
           "</prestador><tomador><cidade>3304557</cidade><uf>RJ</uf><nome>Ana</nome></tomador></nota>";
  };
  const struct {
    const char* caso;
    std::string resposta;
    Mensagens erros;
    std::vector<std::string> numeros;
  } casos[] = {
      {"two notes", "<notas>" + nota("701") + nota("702") + "</notas>", {}, {"701", "702"}},
      {"no numbers", "<notas>" + nota("") + nota("") + "</notas>", {}, {}},
      {"none", "<notas></notas>", {{"X203", "Não foi retornado nenhuma NFSe."}}, {}},
  };
  for (const auto& c : casos) {
    PrefeituraDeTeste cid;
    const std::string resposta = c.resposta;
    nfse.NotasFiscais().Clear();
    {
      // The city on its own service for this case.
      TabelaMunicipal t;
      t.provedor = "RLZ";
      t.homologacao["ConsultarNFSe"] = cid.Url(CaminhoRLZ("ConsultarNFSe"));
      orvo::testing::TempDir p;
      TOrvoNFSeX componente;
      PrepararComponenteDaCidade(componente, p.path(), t, dfe::TOrvoTipoAmbiente::taHomologacao);
      componente.Configuracoes().Geral().Emitente.WSChaveAcesso = kChaveRLZ;
      componente.Configuracoes().Geral().Emitente.InscMun = "12.345";
      OperacaoDaCidade op;
      op.caminho = CaminhoRLZ("ConsultarNFSe");
      op.elemento = "urn:listarNotasXML";
      op.localNameSpace = orvo::testing::LocalDoNameSpace::NoEnvelope;
      op.nameSpace = kNameSpaceRLZ;
      op.carregador = {"params", Embalagem::Escapado, ""};
      op.elementoResposta = "ns1:listarNotasXMLResponse";
      op.declaracaoResposta = std::string("xmlns:ns1=\"") + kNameSpaceRLZ + "\"";
      op.elementoResultado = "return";
      cid.Oferecer(op, {[resposta](const std::string&) { return resposta; }});
      TNFSeConsultaNFSeResponse& pedido = componente.WebService().ConsultaNFSe();
      pedido.InfConsultaNFSe.tpConsulta = TtpConsulta::tcPorNumero;
      pedido.InfConsultaNFSe.NumeroIniNFSe = "701";
      pedido.InfConsultaNFSe.DataInicial = rtl::EncodeDate(2023, 11, 15);
      componente.ConsultarNFSe();
      const TNFSeConsultaNFSeResponse& r = componente.WebService().ConsultaNFSe();
      EXPECT_EQ(cid.Findings(), std::vector<std::string>{}) << c.caso;
      EXPECT_EQ(ErrosDaResposta(r), c.erros) << c.caso;
      ASSERT_EQ(cid.Mensagens(CaminhoRLZ("ConsultarNFSe")).size(), 1u) << c.caso;
      EXPECT_EQ(cid.Mensagens(CaminhoRLZ("ConsultarNFSe"))[0],
                "<notas><ano>2023</ano><mes>11</mes><cpfcnpj>11222333000181</cpfcnpj><inscricao>12345</inscricao>"
                "<chave>K&lt;7&amp;9</chave></notas>")
          << c.caso;
      ASSERT_EQ(componente.NotasFiscais().Count(), static_cast<int>(c.numeros.size())) << c.caso;
      for (size_t i = 0; i < c.numeros.size(); ++i) {
        const TNFSe& n = componente.NotasFiscais().Items(static_cast<int>(i))->NFSe();
        EXPECT_EQ(n.Numero, c.numeros[i]) << c.caso;
        EXPECT_EQ(ArquivosSalvos(p.path() / "notas", c.numeros[i]).size(), 1u) << c.caso;
        // The items and parties read back.
        ASSERT_EQ(n.Servico.ItemServico.Count(), 1) << c.caso;
        EXPECT_DOUBLE_EQ(n.Servico.ItemServico.Items(0)->Quantidade, 1.5) << c.caso;
        EXPECT_EQ(n.Servico.ItemServico.Items(0)->Descricao, "Aula\r\nDia 2") << c.caso;
        EXPECT_EQ(n.Prestador.Endereco.UF, "SP") << c.caso;
        EXPECT_FALSE(n.Prestador.Endereco.xMunicipio.empty()) << c.caso;
        EXPECT_EQ(n.Tomador.Endereco.UF, "RJ") << c.caso;
        EXPECT_EQ(n.SituacaoNfse, TStatusNFSe::snNormal) << c.caso;
      }
    }
  }
  // Without a start date nothing goes.
  TNFSeConsultaNFSeResponse& pedido = nfse.WebService().ConsultaNFSe();
  pedido.InfConsultaNFSe.tpConsulta = TtpConsulta::tcPorNumero;
  pedido.InfConsultaNFSe.NumeroIniNFSe = "701";
  pedido.InfConsultaNFSe.DataInicial = 0;
  nfse.ConsultarNFSe();
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().ConsultaNFSe()), (Mensagens{{"X108", "Número da NFSe não informado."}}));
  EXPECT_TRUE(cidade.NadaRecebido());
}

// The reader refuses an empty text and a text without a root with its own two texts.
TEST_F(RLZNaPrefeitura, TheReaderRefusesEmptyTexts) {
  Preparar();
  const struct {
    const char* texto;
    const char* erro;
  } casos[] = {{"", "Arquivo xml não carregado."}, {"   ", "Arquivo xml vazio."}};
  for (const auto& c : casos) {
    TNFSe n;
    TNFSeR_RLZ leitor(Provedor());
    leitor.NFSe = &n;
    leitor.Arquivo = c.texto;
    std::string mensagem;
    try {
      leitor.LerXml();
    } catch (const std::exception& e) {
      mensagem = e.what();
    }
    EXPECT_EQ(mensagem, c.erro) << "[" << c.texto << "]";
  }
}

// The class by version and own-API flag (the flag counts, as for every provider, below layout 1.02).
TEST(RLZSelecao, TheClassByVersionAndOwnApiFlag) {
  const struct {
    const char* versao;
    bool api;
    const char* classe;  // empty: no provider
  } casos[] = {
      {"1.00", false, "TOrvoNFSeProviderRLZ"},          {"2.03", false, "TOrvoNFSeProviderRLZ203"},
      {"2.02", false, ""},                              {"1.01", false, ""},
      {"1.00", true, "TOrvoNFSeProviderRLZAPIPropria"}, {"1.01", true, "TOrvoNFSeProviderRLZAPIPropria"},
      // The configuration takes the own-API flag only below layout 1.02.
      {"2.03", true, "TOrvoNFSeProviderRLZ203"},
  };
  for (const auto& c : casos) {
    orvo::testing::TempDir p;
    TOrvoNFSeX componente;
    TabelaMunicipal t;
    t.provedor = "RLZ";
    t.versao = c.versao;
    if (c.api) t.extras["Params"] = "APIPropria:";
    PrepararComponenteDaCidade(componente, p.path(), t, dfe::TOrvoTipoAmbiente::taHomologacao);
    const auto* provedor = componente.Provider().get();
    const std::string classe = !provedor ? ""
                               : dynamic_cast<const TOrvoNFSeProviderRLZAPIPropria*>(provedor) ? "TOrvoNFSeProviderRLZAPIPropria"
                               : dynamic_cast<const TOrvoNFSeProviderRLZ203*>(provedor)        ? "TOrvoNFSeProviderRLZ203"
                               : dynamic_cast<const TOrvoNFSeProviderRLZ*>(provedor)           ? "TOrvoNFSeProviderRLZ"
                                                                                               : "other";
    EXPECT_EQ(classe, c.classe) << c.versao << (c.api ? " own API" : "");
  }
}

// ABRASF 2.03: rates with two decimals, four with "Aliquota4Casas"; the signed batch valid against
// RLZ's schema, its signatures verified by the city.
TEST_F(RLZNaPrefeitura, Abrasf203RatesAndASignedBatch) {
  for (const auto& [params, aliquota] : {std::pair<std::string, std::string>{"", "<Aliquota>2.50</Aliquota>"},
                                         {"Aliquota4Casas:", "<Aliquota>2.5000</Aliquota>"}}) {
    TOrvoNFSeX componente;
    orvo::testing::TempDir p;
    TabelaMunicipal t;
    t.provedor = "RLZ";
    t.versao = "2.03";
    if (!params.empty()) t.extras["Params"] = params;
    PrepararComponenteDaCidade(componente, p.path(), t, dfe::TOrvoTipoAmbiente::taHomologacao);
    TNFSe n;
    PreencherNotaAbrasf2(n);
    n.Servico.Valores.Aliquota = 2.5;
    EXPECT_NE(DocumentoDoEscritor(componente, n).find(aliquota), std::string::npos) << params;
  }

  Preparar("2.03");
  const fs::path esquemas = pasta.path() / "esquemas";
  LigarEsquemaUnico(esquemas, orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / "RLZ",
                    "XSDRLZ_INFORMATICA.xsd");
  nfse.Configuracoes().Arquivos().SetPathSchemas(esquemas.string() + "/");
  nfse.Configuracoes().Geral().MontarPathSchema = false;
  const fs::path esquema =
      orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / "RLZ" / "XSDRLZ_INFORMATICA.xsd";
  const RespostasAbrasf2 respostas{[](const std::string&) { return std::string(kNsAbrasf2); }, kNsAbrasf2};
  cidade.Oferecer(OperacaoAbrasf2DaCidade(OperacaoAbrasf2DaChave("Recepcionar"), CaminhoRLZ("Recepcionar"), esquema, true),
                  {[&](const std::string&) { return respostas.Recibo("7", "R-7"); }});
  TNFSe& n = nfse.NotasFiscais().New()->NFSe();
  PreencherNotaAbrasf2(n);
  n.Servico.CodigoNBS.clear();  // RLZ's 2.03 schema has no NBS code
  nfse.Emitir("7", TmodoEnvio::meLoteAssincrono, false);
  const TNFSeEmiteResponse& r = nfse.WebService().Emite();
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(ErrosDaResposta(r), Mensagens{});
  EXPECT_EQ(r.Protocolo, "R-7");
  const auto pedidos = cidade.Pedidos(CaminhoRLZ("Recepcionar"));
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].soapAction, std::optional<std::string>("http://nfse.abrasf.org.br/RecepcionarLoteRps"));
  const std::vector<std::string> lotes = cidade.Mensagens(CaminhoRLZ("Recepcionar"));
  ASSERT_EQ(lotes.size(), 1u);
  const std::string& m = lotes[0];
  EXPECT_NE(m.find("versao=\"2.03\""), std::string::npos) << m;
}

// The own API: the national DPS, accepted by the national stand-in.
TEST(RLZAPIPropria, OneEmissionOnTheNationalService) {
  orvo::testing::TempDir pasta;
  TOrvoNFSeX nfse;
  TServicoNacionalDeTeste nacional{nfse};
  nacional.AtenderEmissao();
  const fs::path tabela = pasta.path() / "municipios.ini";
  std::ofstream(tabela, std::ios::binary)
      << "[RLZ]\r\nVersao=1.01\r\nParams=APIPropria:\r\nHomRecepcionar=" << nacional.Base()
      << "\r\n[3550308]\r\nNome=Sao Paulo\r\nUF=SP\r\nProvedor=RLZ\r\n";
  PrepararComponenteNacional(nfse, pasta.path(), tabela);
  ASSERT_NE(dynamic_cast<TOrvoNFSeProviderRLZAPIPropria*>(nfse.Provider().get()), nullptr);
  PreencherNota(nfse.NotasFiscais().New()->NFSe());
  nfse.Emitir("1", TmodoEnvio::meAutomatico, false);
  const TNFSeEmiteResponse& r = nfse.WebService().Emite();
  EXPECT_EQ(ErrosDaResposta(r), Mensagens{});
  EXPECT_TRUE(r.Sucesso);
  EXPECT_FALSE(nfse.NotasFiscais().Items(0)->NFSe().Numero.empty());
}

}  // namespace rlz
}  // namespace
}  // namespace orvo::nfse::teste
