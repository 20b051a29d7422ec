// The Tecnos provider against a Tecnos city on the loopback service, the component reading the
// municipality table that names it: the single-element envelope of each operation, the
// synchronous batch (its Id, each RPS signature verified by the city), the emission reply with
// its extra "tcCompNfse" level and Tecnos's message codes, the refusals, the cancellation, the
// company name of the two queries, a fault reply, the code tables and the provider table.
#include "nfse/providers/tecnos/nfse_provider_tecnos.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "nfse/abrasf/nfse_abrasf_v2_test_support.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/nfse_provider_manager.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "nfse/providers/tecnos/nfse_tecnos_test_support.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace tecnos {

using Mensagens = std::vector<std::pair<std::string, std::string>>;

// The city's own copy of what Tecnos offers.
const std::string kNsOperacoes = "http://tempuri.org/";
const std::string kNsAbrasf = "http://www.abrasf.org.br/nfse.xsd";
const fs::path kEsquemaAbrasf201 =
    orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / "abrasf-2.01" / "nfse v2 01.xsd";
const std::string kCnpj = "11222333000181";

// One operation: the table's key, the operation element, its result element.
struct OperacaoTecnos {
  const char* chave;
  const char* elemento;
  const char* resultado;
};
const OperacaoTecnos kOperacoes[] = {
    {"Recepcionar", "mRecepcaoLoteRPS", "mRecepcaoLoteRPSResult"},
    {"RecepcionarSincrono", "mEnvioLoteRPSSincronoComRetornoLista", "mEnvioLoteRPSSincronoComRetornoListaResult"},
    {"ConsultarLote", "mConsultaLoteRPS", "mConsultaLoteRPSResult"},
    {"ConsultarNFSePorFaixa", "mConsultaNFSePorFaixa", "mConsultaNFSePorFaixaResult"},
    {"ConsultarNFSeRps", "mConsultaNFSePorRPS", "mConsultaNFSePorRPSResult"},
    {"ConsultarNFSeServicoPrestado", "mConsultaNFSeServicosPrestados", "mConsultaNFSeServicoPrestadosResult"},
    {"ConsultarNFSeServicoTomado", "mConsultaNFSeServicosTomadosIntermediados",
     "mConsultaNFSeServicosTomadosIntermediadosResult"},
    {"CancelarNFSe", "mCancelamentoNFSe", "mCancelamentoNFSeResult"},
};
const OperacaoTecnos& Operacao(const std::string& chave) {
  for (const OperacaoTecnos& o : kOperacoes)
    if (chave == o.chave) return o;
  throw std::logic_error("no Tecnos operation " + chave);
}

std::string Caminho(const std::string& chave) { return "/tecnos/" + chave; }

// The operation as the city reads it: the element declaring the ASP.NET namespace as its default,
// the message escaped in "remessa", no header; the answer escaped in "<operation>Result".
OperacaoDaCidade OperacaoDaCidadeTecnos(const std::string& chave, const fs::path& esquema, bool assinada) {
  const OperacaoTecnos& o = Operacao(chave);
  OperacaoDaCidade op;
  op.caminho = Caminho(chave);
  op.elemento = o.elemento;
  op.localNameSpace = orvo::testing::LocalDoNameSpace::NoElemento;
  op.carregador = {"remessa", Embalagem::Escapado, ""};
  op.esquema = esquema;
  op.assinada = assinada;
  op.elementoResposta = std::string(o.elemento) + "Response";
  op.declaracaoResposta = "xmlns=\"" + kNsOperacoes + "\"";
  op.elementoResultado = o.resultado;
  return op;
}

// ---- Tecnos's answers ----------------------------------------------------------------------------

std::string Raiz(const std::string& elemento, const std::string& conteudo) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?><" + elemento + " xmlns=\"" + kNsAbrasf + "\">" + conteudo + "</" +
         elemento + ">";
}
// A returned NFS-e; `comNivel` puts Tecnos's "tcCompNfse" level between CompNfse and Nfse.
std::string CompNfse(const std::string& numero, const std::string& rps, bool comNivel = true) {
  const std::string nfse =
      "<Nfse><InfNfse Id=\"nfse" + numero + "\"><Numero>" + numero + "</Numero><CodigoVerificacao>CV" + numero +
      "</CodigoVerificacao><DataEmissao>2026-12-14T10:31:00</DataEmissao><DeclaracaoPrestacaoServico>"
      "<InfDeclaracaoPrestacaoServico><Rps><IdentificacaoRps><Numero>" + rps +
      "</Numero><Serie>B</Serie><Tipo>1</Tipo></IdentificacaoRps></Rps><Competencia>2026-12-01T00:00:00"
      "</Competencia></InfDeclaracaoPrestacaoServico></DeclaracaoPrestacaoServico></InfNfse></Nfse>";
  return "<CompNfse>" + (comNivel ? "<tcCompNfse>" + nfse + "</tcCompNfse>" : nfse) + "</CompNfse>";
}
std::string ListaSincrona(const std::string& raiz, const std::string& comps, const std::string& mensagens = "") {
  return Raiz(raiz, "<NumeroLote>7</NumeroLote><DataRecebimento>2026-12-14T10:31:00</DataRecebimento>"
                    "<Protocolo>PROT-77</Protocolo>" + mensagens + "<ListaNfse>" + comps + "</ListaNfse>");
}
std::string Mensagem(const std::string& codigo, const std::string& texto) {
  return "<MensagemRetorno><Codigo>" + codigo + "</Codigo><Mensagem>" + texto + "</Mensagem></MensagemRetorno>";
}

// The message without its signatures.
std::string SemAssinaturas(const std::string& xml) {
  return std::regex_replace(xml, std::regex("<Signature[\\s\\S]*?</Signature>"), "");
}
size_t Contar(const std::string& texto, const std::string& trecho) {
  size_t n = 0;
  for (size_t p = texto.find(trecho); p != std::string::npos; p = texto.find(trecho, p + 1)) ++n;
  return n;
}

class TecnosNaPrefeitura : public ::testing::Test {
 protected:
  TecnosNaPrefeitura() {
    relogio = rtl::SetLocalClock([] { return rtl::EncodeDateTime(2026, 12, 14, 10, 0, 0, 0); });
  }
  ~TecnosNaPrefeitura() override { rtl::SetLocalClock(relogio); }

  // The component of a shop of São Paulo served by Tecnos, in homologation, every operation on its
  // own path (without `comEnderecos`, none at all); the component sends without validating (no
  // Tecnos schema is at hand) unless `validar`.
  void Preparar(bool comEnderecos = true, bool validar = false) {
    TabelaMunicipal t;
    t.provedor = "Tecnos";
    t.versao = "2.01";
    if (comEnderecos)
      for (const OperacaoAbrasf2& o : kOperacoesAbrasf2) {
        t.homologacao[o.chave] = cidade.Url(Caminho(o.chave));
        t.producao[o.chave] = cidade.Url(Caminho(o.chave));
      }
    PrepararComponenteDaCidade(nfse, pasta.path(), t, dfe::TOrvoTipoAmbiente::taHomologacao);
    nfse.Configuracoes().Geral().Emitente.RazSocial = "Oficina de Sistemas Ltda";
    nfse.Configuracoes().Geral().MontarPathSchema = false;
    nfse.Configuracoes().Arquivos().SetPathSchemas((pasta.path() / "sem-esquemas").string() + "/");
    Provedor().ConfigSchemas().Validar = validar;
  }
  TOrvoNFSeProviderTecnos201& Provedor() {
    auto* p = dynamic_cast<TOrvoNFSeProviderTecnos201*>(nfse.Provider().get());
    if (!p) throw std::logic_error("the component has no Tecnos provider");
    return *p;
  }
  void Oferecer(const std::string& chave, std::vector<PrefeituraDeTeste::Resposta> respostas,
                const fs::path& esquema = {}, bool assinada = false) {
    cidade.Oferecer(OperacaoDaCidadeTecnos(chave, esquema, assinada), std::move(respostas));
  }
  // A note with every group Tecnos writes filled, its own RPS number.
  void NovaNota(const std::string& rps) {
    TNFSe& n = nfse.NotasFiscais().New()->NFSe();
    PreencherNotaTecnos(n);
    n.IdentificacaoRps.Numero = rps;
  }
  static Mensagens Erros(const TNFSeWebserviceResponse& r) { return ErrosDaResposta(r); }
  static Mensagens Alertas(const TNFSeWebserviceResponse& r) {
    Mensagens e;
    for (const TNFSeEventoCollectionItem* i : r.Alertas) e.emplace_back(i->Codigo, i->Descricao);
    return e;
  }
  std::vector<std::string> NotasGravadas() const {
    std::vector<std::string> r;
    if (!fs::exists(pasta.path() / "notas")) return r;
    for (const auto& f : fs::recursive_directory_iterator(pasta.path() / "notas"))
      if (f.is_regular_file() && f.path().filename().string().ends_with("-nfse.xml"))
        r.push_back(f.path().filename().string());
    return r;
  }

  rtl::TLocalClock relogio;
  orvo::testing::TempDir pasta;
  PrefeituraDeTeste cidade;
  TOrvoNFSeX nfse;
};

// ---- The envelope ---------------------------------------------------------------------------------

// Each operation's envelope from a fixed header and message: the operation element declaring the
// ASP.NET namespace, the message fully escaped in "remessa", no header anywhere, the SOAP action
// the namespace + the element (no quotes); the answer taken from the operation's result element.
TEST_F(TecnosNaPrefeitura, EachOperationsEnvelopeAsTheCityReadsIt) {
  Preparar();
  const std::vector<std::pair<TMetodo, std::string>> metodos = {
      {TMetodo::tmRecepcionar, "Recepcionar"},
      {TMetodo::tmRecepcionarSincrono, "RecepcionarSincrono"},
      {TMetodo::tmConsultarLote, "ConsultarLote"},
      {TMetodo::tmConsultarNFSePorFaixa, "ConsultarNFSePorFaixa"},
      {TMetodo::tmConsultarNFSePorRps, "ConsultarNFSeRps"},
      {TMetodo::tmConsultarNFSeServicoPrestado, "ConsultarNFSeServicoPrestado"},
      {TMetodo::tmConsultarNFSeServicoTomado, "ConsultarNFSeServicoTomado"},
      {TMetodo::tmCancelarNFSe, "CancelarNFSe"},
  };
  const std::map<std::string, std::string> kResposta = {
      {"Recepcionar", "RecepcaoLoteRPSResposta"},
      {"RecepcionarSincrono", "EnviarLoteRpsSincronoComDadosResposta"},
      {"ConsultarLote", "ConsultarLoteRpsResposta"},
      {"ConsultarNFSePorFaixa", "ConsultarNfseFaixaResposta"},
      {"ConsultarNFSeRps", "ConsultarNfseRpsResposta"},
      {"ConsultarNFSeServicoPrestado", "ConsultarNfseServicoPrestadosResposta"},
      {"ConsultarNFSeServicoTomado", "ConsultaNFSeServicosTomadosIntermediadosResposta"},
      {"CancelarNFSe", "CancelarNfseResposta"},
  };
  for (const auto& [metodo, chave] : metodos) {
    SCOPED_TRACE(chave);
    const OperacaoTecnos& o = Operacao(chave);
    const std::string resposta = kResposta.at(chave);
    Oferecer(chave, {[resposta](const std::string&) { return "<" + resposta + "><a>ok</a></" + resposta + ">"; }});
    TOrvoNFSeXWebserviceTecnos201 cliente(nfse, metodo, cidade.Url(Caminho(chave)), "POST", "text/xml");
    const std::string mensagem = "<m q=\"x\">A &amp; B</m>";
    EXPECT_EQ(ChamarOperacaoAbrasf2(cliente, metodo, "<cabecalho/>", mensagem),
              "<" + resposta + "><a>ok</a></" + resposta + ">");
    const auto pedidos = cidade.Pedidos(Caminho(chave));
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].soapAction, std::optional<std::string>(kNsOperacoes + o.elemento));
    EXPECT_EQ(pedidos[0].contentType.rfind("text/xml", 0), 0u);
    EXPECT_FALSE(pedidos[0].sujeitoCertificado.empty());
    std::string corpo;
    for (const auto& p : cidade.Servico.Requests())
      if (p.Path() == Caminho(chave)) corpo = p.body;
    EXPECT_NE(corpo.find(std::string("<") + o.elemento + " xmlns=\"" + kNsOperacoes +
                         "\"><remessa>&lt;m q=&quot;x&quot;&gt;A &amp;amp; B&lt;/m&gt;</remessa></" + o.elemento + ">"),
              std::string::npos)
        << corpo;
    EXPECT_EQ(corpo.find("cabecalho"), std::string::npos);
    EXPECT_EQ(cidade.Mensagens(Caminho(chave)), std::vector<std::string>{mensagem});
  }
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
}

// ---- Emission ----------------------------------------------------------------------------------------

// A synchronous batch of two fully filled RPS with the clock pinned: the action, the batch's
// 35-character Id of the year, the issuer and the padded number, each RPS in its
// "tcDeclaracaoPrestacaoServico" level signed (the city verifies both on the bytes it received),
// no batch signature; both returned NFS-e kept.
TEST_F(TecnosNaPrefeitura, ASynchronousBatchOfTwoRps) {
  Preparar();
  Oferecer("RecepcionarSincrono",
           {[](const std::string&) {
             return ListaSincrona("EnviarLoteRpsSincronoComDadosResposta", CompNfse("501", "42") + CompNfse("502", "43"));
           }},
           {}, true);
  NovaNota("42");
  NovaNota("43");
  nfse.Emitir("123", TmodoEnvio::meLoteSincrono, false);
  const TNFSeEmiteResponse& r = nfse.WebService().Emite();
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(Erros(r), Mensagens{});
  EXPECT_EQ(r.Protocolo, "PROT-77");

  const auto pedidos = cidade.Pedidos(Caminho("RecepcionarSincrono"));
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].soapAction, std::optional<std::string>("http://tempuri.org/mEnvioLoteRPSSincronoComRetornoLista"));
  std::string corpo;
  for (const auto& p : cidade.Servico.Requests()) corpo = p.body;
  EXPECT_NE(corpo.find("<mEnvioLoteRPSSincronoComRetornoLista xmlns=\"http://tempuri.org/\"><remessa>&lt;"
                       "EnviarLoteRpsSincronoEnvio xmlns=&quot;"),
            std::string::npos)
      << corpo;

  const auto mensagens = cidade.Mensagens(Caminho("RecepcionarSincrono"));
  ASSERT_EQ(mensagens.size(), 1u);
  const std::string& m = mensagens[0];
  const std::string id = "1" "2026" + kCnpj + "0000000000000123";
  ASSERT_EQ(id.size(), 35u);
  EXPECT_EQ(m.rfind("<EnviarLoteRpsSincronoEnvio xmlns=\"" + kNsAbrasf + "\"><LoteRps Id=\"" + id +
                        "\" versao=\"20.01\"><NumeroLote>123</NumeroLote><CpfCnpj><Cnpj>" + kCnpj +
                        "</Cnpj></CpfCnpj><InscricaoMunicipal>123456</InscricaoMunicipal><QuantidadeRps>2"
                        "</QuantidadeRps><ListaRps><Rps><tcDeclaracaoPrestacaoServico><InfDeclaracaoPrestacaoServico",
                    0),
            0u)
      << m;
  EXPECT_EQ(Contar(m, "<Signature "), 2u);
  EXPECT_EQ(Contar(m, "</InfDeclaracaoPrestacaoServico><Signature "), 2u);
  EXPECT_NE(m.find("Id=\"1" + kCnpj + "0000000000000042\""), std::string::npos);
  EXPECT_NE(m.find("</ListaRps></LoteRps></EnviarLoteRpsSincronoEnvio>"), std::string::npos);
  EXPECT_EQ(Contar(m, "<ComercioExterior>"), 2u);
  EXPECT_EQ(Contar(m, "<CidadeObra>4301008</CidadeObra>"), 2u);

  ASSERT_EQ(r.Resumos.Count(), 2);
  EXPECT_EQ(r.Resumos[0]->NumeroNota, "501");
  EXPECT_EQ(r.Resumos[0]->NumeroRps, "42");
  EXPECT_EQ(r.Resumos[1]->NumeroNota, "502");
  EXPECT_EQ(nfse.NotasFiscais().Items(0)->NFSe().Numero, "501");
}

// The emission reply table: the extra level, the rename of the synchronous answer (its tags alone),
// the messages.
TEST_F(TecnosNaPrefeitura, TheEmissionReplies) {
  Preparar();
  struct Caso {
    const char* nome;
    std::string resposta;
    int resumos;
    Mensagens erros, alertas;
  };
  const std::string raiz = "EnviarLoteRpsSincronoComDadosResposta";
  const Caso casos[] = {
      {"two NFS-e in their tcCompNfse level", ListaSincrona(raiz, CompNfse("501", "42") + CompNfse("502", "43")), 2, {}, {}},
      {"CompNfse without tcCompNfse", ListaSincrona(raiz, CompNfse("501", "42", false)), 0, {}, {}},
      // Renamed in its tags alone: a message naming it keeps its words.
      {"the answer under its short name",
       ListaSincrona("EnviarLoteRpsSincronoResposta", CompNfse("501", "42"),
                     "<ListaMensagemAlertaRetorno>" + Mensagem("A1", "Ver EnviarLoteRpsSincronoResposta") +
                         "</ListaMensagemAlertaRetorno>"),
       1,
       {},
       {{"A1", "Ver EnviarLoteRpsSincronoResposta"}}},
      {"an alert, an error, a message without text",
       Raiz(raiz, "<ListaMensagemRetorno>" + Mensagem("A0000", "Lote processado com ressalvas") +
                      Mensagem("E999", "Prestador sem permissao") + Mensagem("E100", "") +
                      "</ListaMensagemRetorno><ListaMensagemAlertaRetorno>" + Mensagem("E5", "Aviso do municipio") +
                      "</ListaMensagemAlertaRetorno>"),
       0,
       {{"E999", "Prestador sem permissao"}},
       {{"A0000", "Lote processado com ressalvas"}, {"E5", "Aviso do municipio"}}},
  };
  int chamada = 0;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const fs::path notas = pasta.path() / "notas";
    fs::remove_all(notas);
    const std::string chave = "RecepcionarSincrono";
    const std::string resposta = c.resposta;
    cidade.Oferecer(OperacaoDaCidadeTecnos(chave, {}, false), {[resposta](const std::string&) { return resposta; }});
    nfse.NotasFiscais().Clear();
    NovaNota("42");
    NovaNota("43");
    nfse.Emitir(std::to_string(++chamada), TmodoEnvio::meLoteSincrono, false);
    const TNFSeEmiteResponse& r = nfse.WebService().Emite();
    EXPECT_EQ(Erros(r), c.erros);
    EXPECT_EQ(Alertas(r), c.alertas);
    ASSERT_EQ(r.Resumos.Count(), c.resumos);
    EXPECT_EQ(NotasGravadas().size(), static_cast<size_t>(c.resumos));
    for (int i = 0; i < c.resumos; ++i) {
      EXPECT_TRUE(r.Resumos[i]->NomeArq.ends_with("-nfse.xml")) << r.Resumos[i]->NomeArq;
      EXPECT_TRUE(fs::exists(r.Resumos[i]->NomeArq)) << r.Resumos[i]->NomeArq;
    }
  }
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
}

// ---- Refusals ------------------------------------------------------------------------------------------

// With validation on, the operations without a schema are refused before anything is built for
// sending, and one whose schema file is missing is refused too; with validation off, the unit send
// reaches the client, which does not offer it.
TEST_F(TecnosNaPrefeitura, TheServicesTecnosDoesNotOffer) {
  Preparar(true, true);
  NovaNota("42");
  nfse.Emitir("7", TmodoEnvio::meLoteAssincrono, false);
  EXPECT_EQ(Erros(nfse.WebService().Emite()), (Mensagens{{"X001", "Serviço não implementado pelo Provedor."}}));
  nfse.ConsultarNFSeServicoTomadoPorNumero("501");
  EXPECT_EQ(Erros(nfse.WebService().ConsultaNFSe()), (Mensagens{{"X001", "Serviço não implementado pelo Provedor."}}));
  // An operation with a schema name, its file not in the schema folder: refused, nothing sent.
  nfse.Emitir("7", TmodoEnvio::meLoteSincrono, false);
  const TNFSeEmiteResponse& semEsquema = nfse.WebService().Emite();
  ASSERT_EQ(semEsquema.Erros.Count(), 1);
  EXPECT_EQ(semEsquema.Erros.Items(0)->Codigo, "X800");
  EXPECT_NE(semEsquema.Erros.Items(0)->Descricao.find("EnviarLoteRpsSincronoEnvio.xsd"), std::string::npos)
      << semEsquema.Erros.Items(0)->Descricao;
  EXPECT_FALSE(semEsquema.Sucesso);
  EXPECT_TRUE(cidade.NadaRecebido());

  Provedor().ConfigSchemas().Validar = false;
  nfse.Emitir("8", TmodoEnvio::meUnitario, false);
  EXPECT_EQ(Erros(nfse.WebService().Emite()),
            (Mensagens{{"X999", "Erro de Conexão: Serviço Gerar NFSe não implementado para este provedor."}}));
  EXPECT_TRUE(cidade.NadaRecebido());
}

TEST_F(TecnosNaPrefeitura, AnOperationWithoutAddressIsRefusedBeforeAnythingIsSent) {
  Preparar(false);
  NovaNota("42");
  nfse.Emitir("7", TmodoEnvio::meLoteSincrono, false);
  EXPECT_EQ(Erros(nfse.WebService().Emite()), (Mensagens{{"X999", std::string("Erro de Conexão: ") + kSemURLHomologacao}}));
  EXPECT_TRUE(cidade.NadaRecebido());
}

// A SOAP 1.1 fault with status 500 is the city's refusal: its code and its text, never a
// connection error.
TEST_F(TecnosNaPrefeitura, AFaultReply) {
  Preparar();
  cidade.ResponderCru(Caminho("ConsultarLote"), orvo::testing::FalhaSoap(11, "soap:Server", "Falha", true));
  nfse.ConsultarLoteRps("998877", "7");
  const Mensagens erros = Erros(nfse.WebService().ConsultaLoteRps());
  ASSERT_EQ(erros.size(), 1u);
  EXPECT_EQ(erros[0].first, "soap:Server");
  EXPECT_EQ(erros[0].second, "Falha");
}

// ---- Cancellation --------------------------------------------------------------------------------------

TEST_F(TecnosNaPrefeitura, TheCancellation) {
  Preparar();
  Oferecer("CancelarNFSe",
           {[](const std::string& m) {
             // The request's Pedido echoed in the confirmation.
             const size_t a = m.find("<Pedido>"), b = m.find("</Pedido>");
             const std::string pedido = a == std::string::npos || b == std::string::npos ? "" : m.substr(a, b + 9 - a);
             return Raiz("CancelarNfseResposta", "<RetCancelamento><NfseCancelamento><Confirmacao>" + pedido +
                                                 "<DataHora>2026-12-15T09:00:00</DataHora></Confirmacao>"
                                                 "</NfseCancelamento></RetCancelamento>");
           }},
           {}, true);
  TInfCancelamento inf;
  inf.NumeroNFSe = "601";
  inf.CodCancelamento = "2";
  inf.CodMunicipio = 3304557;
  nfse.CancelarNFSe(inf);
  EXPECT_EQ(Erros(nfse.WebService().CancelaNFSe()), (Mensagens{{"X110", "Motivo do Cancelamento não informado."}}));
  EXPECT_EQ(cidade.Pedidos(Caminho("CancelarNFSe")).size(), 0u);

  inf.MotCancelamento = " Servico nao prestado ";
  nfse.CancelarNFSe(inf);
  EXPECT_EQ(Erros(nfse.WebService().CancelaNFSe()), Mensagens{});
  EXPECT_EQ(nfse.WebService().CancelaNFSe().RetCancelamento().Situacao, "Cancelado");
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  const auto mensagens = cidade.Mensagens(Caminho("CancelarNFSe"));
  ASSERT_EQ(mensagens.size(), 1u);
  EXPECT_EQ(SemAssinaturas(mensagens[0]),
            "<CancelarNfseEnvio xmlns=\"" + kNsAbrasf + "\"><Pedido><InfPedidoCancelamento Id=\"" + kCnpj +
                "000000601\"><IdentificacaoNfse><Numero>601</Numero><CpfCnpj><Cnpj>" + kCnpj +
                "</Cnpj></CpfCnpj><InscricaoMunicipal>123456</InscricaoMunicipal><CodigoMunicipio>3550308"
                "</CodigoMunicipio></IdentificacaoNfse><CodigoCancelamento>2</CodigoCancelamento>"
                "<MotivoCancelamento>Servico nao prestado</MotivoCancelamento></InfPedidoCancelamento></Pedido>"
                "</CancelarNfseEnvio>");
  EXPECT_NE(mensagens[0].find("</InfPedidoCancelamento><Signature "), std::string::npos);
}

// ---- The two queries with the company name --------------------------------------------------------------

// The batch query and the query by RPS carry the issuer's company name right after its CpfCnpj,
// accent-free and escaped once; without a municipal registration it still lands inside the
// issuer's group, and the request stays one XML document. The range and services-rendered
// queries are plain ABRASF 2.01 (the city checks them against its schema) and carry no name.
TEST_F(TecnosNaPrefeitura, TheQueriesCarryTheCompanyName) {
  Preparar();
  const auto nada = [](const std::string& raiz) {
    return [raiz](const std::string&) { return Raiz(raiz, "<ListaNfse>" + CompNfse("501", "42") + "</ListaNfse>"); };
  };
  Oferecer("ConsultarLote", {nada("ConsultarLoteRpsResposta")});
  Oferecer("ConsultarNFSeRps", {nada("ConsultarNfseRpsResposta")});
  Oferecer("ConsultarNFSePorFaixa", {nada("ConsultarNfseFaixaResposta")}, kEsquemaAbrasf201);
  Oferecer("ConsultarNFSeServicoPrestado", {nada("ConsultarNfseServicoPrestadosResposta")}, kEsquemaAbrasf201);

  nfse.ConsultarLoteRps("998877", "7");
  EXPECT_EQ(cidade.Mensagens(Caminho("ConsultarLote")).at(0),
            "<ConsultarLoteRpsEnvio xmlns=\"" + kNsAbrasf + "\"><Prestador><CpfCnpj><Cnpj>" + kCnpj +
                "</Cnpj></CpfCnpj><RazaoSocial>Oficina de Sistemas Ltda</RazaoSocial><InscricaoMunicipal>123456"
                "</InscricaoMunicipal></Prestador><Protocolo>998877</Protocolo></ConsultarLoteRpsEnvio>");

  struct Caso {
    const char* nome;
    std::string razao, inscricao, esperado;
  };
  const Caso casos[] = {
      {"name with markup", "Sistemas A & B <Ltda>", "123456",
       "<Prestador><CpfCnpj><Cnpj>" + kCnpj + "</Cnpj></CpfCnpj><RazaoSocial>Sistemas A &amp; B &lt;Ltda&gt;"
       "</RazaoSocial><InscricaoMunicipal>123456</InscricaoMunicipal></Prestador>"},
      {"accented name, no municipal registration", "Informática São João", "",
       "<Prestador><CpfCnpj><Cnpj>" + kCnpj + "</Cnpj></CpfCnpj><RazaoSocial>Informatica Sao Joao</RazaoSocial>"
       "</Prestador>"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    nfse.Configuracoes().Geral().Emitente.RazSocial = c.razao;
    nfse.Configuracoes().Geral().Emitente.InscMun = c.inscricao;
    nfse.ConsultarLoteRps("998877", "7");
    nfse.ConsultarNFSePorRps("42", "B", "1");
    for (const char* chave : {"ConsultarLote", "ConsultarNFSeRps"}) {
      const std::string m = cidade.Mensagens(Caminho(chave)).back();
      EXPECT_NE(m.find(c.esperado), std::string::npos) << chave << ": " << m;
      EXPECT_TRUE(XmlBemFormado(m)) << m;
    }
  }
  nfse.ConsultarNFSePorFaixa("501", "501");
  EXPECT_EQ(Erros(nfse.WebService().ConsultaNFSe()), Mensagens{});
  nfse.ConsultarNFSeServicoPrestadoPorNumero("501");
  EXPECT_EQ(Erros(nfse.WebService().ConsultaNFSe()), Mensagens{});
  for (const char* chave : {"ConsultarNFSePorFaixa", "ConsultarNFSeServicoPrestado"})
    EXPECT_EQ(cidade.Mensagens(Caminho(chave)).at(0).find("RazaoSocial"), std::string::npos) << chave;
  EXPECT_NE(cidade.Mensagens(Caminho("ConsultarNFSePorFaixa"))
                .at(0)
                .find("<NumeroNfseInicial>501</NumeroNfseInicial><NumeroNfseFinal>501</NumeroNfseFinal>"),
            std::string::npos);
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
}

// ---- Settings and code tables ---------------------------------------------------------------------------

TEST_F(TecnosNaPrefeitura, TheSettingsAfterTheLayoutsDefaults) {
  Preparar();
  TOrvoNFSeProviderTecnos201& p = Provedor();
  EXPECT_EQ(p.ConfigMsgDados().DadosCabecalho,
            "<cabecalho versao=\"20.01\" xmlns=\"" + std::string(kTecnosNameSpaceServico) +
                "\"><versaoDados>20.01</versaoDados></cabecalho>");
  const TConfigSchemas& s = p.ConfigSchemas();
  const std::vector<std::pair<std::string, std::string>> esquemas = {
      {s.Recepcionar, "***"}, {s.ConsultarSituacao, "***"}, {s.ConsultarNFSe, "***"},
      {s.ConsultarNFSeServicoTomado, "***"}, {s.ConsultarLote, "ConsultarLoteRpsEnvio.xsd"},
      {s.ConsultarNFSeRps, "ConsultarNfseRpsEnvio.xsd"}, {s.ConsultarNFSePorFaixa, "ConsultarNfseFaixaEnvio.xsd"},
      {s.ConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestadoEnvio.xsd"},
      {s.CancelarNFSe, "CancelarNfseEnvio.xsd"}, {s.GerarNFSe, "GeracaoNFSe.xsd"},
      {s.RecepcionarSincrono, "EnviarLoteRpsSincronoEnvio.xsd"}, {s.SubstituirNFSe, "SubstituicaoNFSe.xsd"},
  };
  for (const auto& [tem, esperado] : esquemas) EXPECT_EQ(tem, esperado);
}

TEST(TecnosCodigos, RegimeAndWithholdingTablesBothWays) {
  TOrvoNFSeX nfse;
  auto p = TOrvoNFSeXProvider::Criar<TOrvoNFSeProviderTecnos201>(&nfse);
  using R = TnfseRegimeEspecialTributacao;
  const struct {
    R valor;
    const char* codigo;
    const char* descricao;
  } regimes[] = {
      {R::retNenhum, "0", "0 - Nenhum"},
      {R::retMicroempresaMunicipal, "1", "1 - Microempresa municipal"},
      {R::retEstimativa, "2", "2 - Estimativa"},
      {R::retSociedadeProfissionais, "3", "3 - Sociedade de profissionais"},
      {R::retCooperativa, "4", "4 - Cooperativa"},
      {R::retMicroempresarioIndividual, "5", "5 - Microempresário Individual (MEI)"},
      {R::retMicroempresarioEmpresaPP, "6", "6 - Microempresário e Empresa de Pequeno Porte (ME EPP)"},
      {R::retLucroReal, "", ""},
  };
  for (const auto& c : regimes) {
    SCOPED_TRACE(c.codigo);
    EXPECT_EQ(p->RegimeEspecialTributacaoToStr(c.valor), c.codigo);
    EXPECT_EQ(p->RegimeEspecialTributacaoDescricao(c.valor), c.descricao);
    if (*c.codigo == '\0') continue;
    bool ok = false;
    EXPECT_EQ(p->StrToRegimeEspecialTributacao(ok, c.codigo), c.valor);
    EXPECT_TRUE(ok);
  }
  bool ok = true;
  EXPECT_EQ(p->StrToRegimeEspecialTributacao(ok, "14"), R::retNenhum);
  EXPECT_FALSE(ok);

  using T = TnfseResponsavelRetencao;
  const struct {
    T valor;
    const char* codigo;
    const char* descricao;
  } responsaveis[] = {
      {T::rtNenhum, "1", "1 - Nenhum"},
      {T::rtTomador, "2", "2 - Tomador"},
      {T::rtIntermediario, "3", "3 - Intermediário"},
      {T::rtPrestador, "", ""},
  };
  for (const auto& c : responsaveis) {
    SCOPED_TRACE(c.codigo);
    EXPECT_EQ(p->ResponsavelRetencaoToStr(c.valor), c.codigo);
    EXPECT_EQ(p->ResponsavelRetencaoDescricao(c.valor), c.descricao);
    if (*c.codigo == '\0') continue;
    ok = false;
    EXPECT_EQ(p->StrToResponsavelRetencao(ok, c.codigo), c.valor);
    EXPECT_TRUE(ok);
  }
  ok = true;
  EXPECT_EQ(p->StrToResponsavelRetencao(ok, "9"), T::rtNenhum);
  EXPECT_FALSE(ok);
}

TEST(TecnosNoGerenciador, EveryVersionGivesTheTecnosProvider) {
  TOrvoNFSeX nfse;
  for (int v = 0; v < 10; ++v) {
    const auto versao = static_cast<TVersaoNFSe>(v);
    EXPECT_EQ(NomeClasseProvedorNFSe(TnfseProvedor::proTecnos, versao, false), "TOrvoNFSeProviderTecnos201") << v;
    nfse.SetProvedor(TnfseProvedor::proTecnos, versao);
    EXPECT_TRUE(std::dynamic_pointer_cast<TOrvoNFSeProviderTecnos201>(nfse.Provider())) << v;
  }
}

}  // namespace tecnos
}  // namespace
}  // namespace orvo::nfse::teste
